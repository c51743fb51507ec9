// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#include "app/win32/TSystemLibrary.h"

#include "app/win32/LastError.h"

#include <string>

namespace quendrill {

namespace {

// Loads a system DLL by its full path, so no search order decides which file is taken.
std::wstring SystemFolder() {
    const UINT size = GetSystemDirectoryW(nullptr, 0);
    if (size == 0) {
        RaiseLastError("GetSystemDirectoryW");
    }
    std::wstring folder(size, L'\0');
    // The first size counts the terminating null, this call's result does not: for
    // C:\Windows\system32, 20 and then 19.
    folder.resize(GetSystemDirectoryW(folder.data(), size));
    return folder;
}

} // namespace

TSystemLibrary::TSystemLibrary(const wchar_t* name)
    : module_(LoadLibraryW((SystemFolder() + L'\\' + name).c_str())) {
    if (!module_) {
        RaiseLastError("LoadLibraryW");
    }
}

} // namespace quendrill
