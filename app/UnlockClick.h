// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#pragma once

#include <functional>
#include <optional>
#include <string>

namespace quendrill {

class TSystemSounds;

// What a shell's window gives the click: its file dialog, its hiding and its end.
class TUnlockWindow {
public:
    TUnlockWindow() = default;
    TUnlockWindow(const TUnlockWindow&) = delete;
    TUnlockWindow& operator=(const TUnlockWindow&) = delete;
    TUnlockWindow(TUnlockWindow&&) = delete;
    TUnlockWindow& operator=(TUnlockWindow&&) = delete;
    virtual ~TUnlockWindow() = default;

    // Shows the open-file dialog modally: the chosen file's path as UnlockProfile takes it, or
    // nothing when the user cancels.
    virtual std::optional<std::string> ChooseProfile() = 0;
    // Runs work to its end on a thread of its own, while the window's thread keeps the window
    // alive: it repaints and answers the desktop, shows the busy cursor and acts on no input. A
    // close asked for meanwhile waits until the click is over. Passes on work's exception.
    virtual void Work(const std::function<void()>& work) = 0;
    // Takes the window off the screen at once.
    virtual void Hide() = 0;
    // Ends the program with exit status 0; no further event of the window is handled.
    virtual void End() = 0;
};

// A click on the window's button: the dialog, the unlock of the chosen file (as the window's
// work) and the sound that answers it; a file that is not a profile ends the program once its sound
// has been heard. A database error passes to the caller, which reports it, before any sound.
void UnlockClick(TUnlockWindow& window, TSystemSounds& sounds);

} // namespace quendrill
