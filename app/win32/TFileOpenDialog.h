// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#pragma once

#include "app/win32/TSystemLibrary.h"

#include <windows.h>

#include <optional>
#include <string>

namespace quendrill {

// The system's open-file dialog, listing only files named profiles.db3 and taking only one that
// exists. It keeps the last chosen file name and offers it again, in its folder, the next time.
class TFileOpenDialog {
public:
    // Shows the dialog modally over owner; the chosen file's full path, or nothing on cancel.
    // Throws std::system_error if the system's dialog library cannot be loaded.
    std::optional<std::wstring> Execute(HWND owner);

private:
    // The dialog's library, loaded on the first Execute: imported, it would bring its own
    // dependencies in at the program's start, looked for beside the program first.
    std::optional<TSystemLibrary> comdlg32_;
    std::wstring fileName_;
};

} // namespace quendrill
