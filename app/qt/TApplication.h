// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QApplication>
#include <QTranslator>

#include <string>

namespace quendrill {

// The application object: the program's icon and desktop name, Qt's own texts in the user's
// language, and the standard error report that the window hands its failures to.
class TApplication final : public QApplication {
    Q_OBJECT

public:
    TApplication(int& argc, char** argv);

    // Shows message in a modal box with the error icon and an OK button, titled by the program
    // file's name.
    void ShowError(const std::string& message);

private:
    bool reporting_ = false; // a failure while a report is up does not stack another box
    QTranslator qtTexts_;    // Qt's translations, installed for as long as the application runs
};

} // namespace quendrill
