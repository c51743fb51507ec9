#pragma once

#include "ui_MainUnit.h"

#include <QWidget>

namespace quendrill {

class TFileOpenDialog;
class TSystemSounds;

// The program's one window: a button that lets the user choose a profile and unlocks it.
class TMainForm final : public QWidget, private Ui::TMainForm {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TMainForm)

public:
    explicit TMainForm(TSystemSounds& sounds, QWidget* parent = nullptr);
    ~TMainForm() override = default;

signals:
    // The chosen file was not a profile: the window is gone and the program must end now.
    void Ended();

private:
    void UnlockButtonClick();

    TSystemSounds& sounds_;
    TFileOpenDialog* FileOpenDialog; // owned by this window, kept for the whole run
};

} // namespace quendrill
