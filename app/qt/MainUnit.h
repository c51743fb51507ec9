// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#pragma once

#include "app/UnlockClick.h"

#include <QWidget>

#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace Ui {
class TMainForm;
} // namespace Ui

namespace quendrill {

class TFileOpenDialog;
class TSystemSounds;

// The program's one window: a button that lets the user choose a profile and unlocks it.
class TMainForm final : public QWidget, private TUnlockWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TMainForm)

public:
    explicit TMainForm(TSystemSounds& sounds, QWidget* parent = nullptr);
    ~TMainForm() override;

signals:
    // The chosen file was not a profile: the window is gone and the program must end now.
    void Ended();
    // A click failed with message, for the application object's error report; the window stays
    // and takes the next click.
    void Failed(const std::string& message);

protected:
    // The first paint asks for the dialog to be built once the event loop is idle.
    void paintEvent(QPaintEvent* event) override;
    // A close asked for while the window works waits until its click is over.
    void closeEvent(QCloseEvent* event) override;
    // While the window works, the application's input goes nowhere.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void UnlockButtonClick();
    // What the click asks of the window.
    std::optional<std::string> ChooseProfile() override;
    void Work(const std::function<void()>& work) override;
    void Hide() override;
    void End() override;
    // The dialog, built once: when the event loop is first idle after the window's first paint,
    // or by a click that comes before that. Qt's own dialog costs more to build than the rest of
    // the start-up together, so the window shows first and the click finds it ready.
    TFileOpenDialog& EnsureDialog();
    // Looks for the player's profiles in the home's Wine prefixes, off the window's thread, and
    // hands the folders to the dialog's sidebar through the event loop.
    void StartProfileSearch(const TFileOpenDialog& dialog);

    std::unique_ptr<Ui::TMainForm> ui_; // the designed layout; its widgets belong to this window
    TSystemSounds& sounds_;
    // Owned by this window once built, and kept for the rest of the run so that the last file
    // chosen is offered again. Named, as the form's UnlockButton, after the window's component;
    // the other members end in "_".
    TFileOpenDialog* FileOpenDialog = nullptr;
    bool dialogRequested_ = false; // the first paint has asked for the dialog
    bool working_ = false;         // inside Work
    bool closeRequested_ = false;  // a close came while the window worked
    // Declared last, so that it is stopped and joined first when the window goes, before
    // anything it reports to.
    std::jthread profileSearch_;
};

} // namespace quendrill
