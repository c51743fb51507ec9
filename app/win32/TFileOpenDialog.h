// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace quendrill {

// The system's open-file dialog, listing only files named profiles.db3 and taking only one that
// exists. It keeps the last chosen file name and offers it again, in its folder, the next time.
class TFileOpenDialog {
public:
    // Shows the dialog modally over owner; the chosen file's full path, or nothing on cancel.
    std::optional<std::wstring> Execute(HWND owner);

private:
    std::wstring fileName_;
};

} // namespace quendrill
