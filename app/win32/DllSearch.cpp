// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#include "app/win32/DllSearch.h"

#include "app/win32/ProcedureAddress.h"

#include <windows.h>

namespace quendrill {

void RestrictDllSearchToSystemFolder() noexcept {
    // Looked up rather than imported, so that the program still starts where it is missing.
    using TSetDefaultDllDirectories = BOOL(WINAPI*)(DWORD);
    const auto setDefaultDllDirectories = ProcedureAddress<TSetDefaultDllDirectories>(
        GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories");
    if (setDefaultDllDirectories != nullptr &&
        setDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32) != FALSE) {
        return;
    }
    SetDllDirectoryW(L"");
}

} // namespace quendrill
