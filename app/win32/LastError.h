// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#pragma once

#include <windows.h>

namespace quendrill {

// Throws std::system_error for the failed Windows call named what, with the system's text for its
// error code. The code is read at the call, straight after the failure; a caller that must clean
// up first, which may change the thread's last error, saves it and passes it in.
[[noreturn]] void RaiseLastError(const char* what, DWORD error = GetLastError());

} // namespace quendrill
