// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#include "app/win32/LastError.h"

#include <system_error>

namespace quendrill {

void RaiseLastError(const char* what, DWORD error) {
    throw std::system_error(static_cast<int>(error), std::system_category(), what);
}

} // namespace quendrill
