// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#pragma once

#include <windows.h>

#include <string_view>

namespace quendrill {

// The application object: the themed common controls, the message loop of the main window and
// the standard error report.
class TApplication {
public:
    TApplication();

    // Runs the message loop until the main window is gone; the exit status.
    int Run(HWND mainWindow);

    // Shows message in a modal box over owner with the error icon and an OK button, titled by
    // the program file's name. Never throws, so a window procedure may call it from a handler.
    static void ShowError(HWND owner, std::string_view message) noexcept;
    // Shows the exception being handled as ShowError does: called from inside a catch block.
    static void ShowCurrentError(HWND owner) noexcept;
};

} // namespace quendrill
