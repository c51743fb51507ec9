#pragma once

#include <QApplication>

#include <string>

namespace quendrill {

// The application object. Any exception that escapes an event handler is shown in the standard
// error report, and the program goes on.
class TApplication final : public QApplication {
    Q_OBJECT

public:
    TApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // Shows message in a modal box with the error icon and an OK button, titled by the program
    // file's name.
    void ShowException(const std::string& message);

private:
    bool reporting_ = false; // a failure while a report is up does not stack another box
};

} // namespace quendrill
