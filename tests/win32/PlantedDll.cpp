// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

// A DLL as a web page would drop it into the Downloads folder, under the name of one that the
// program or Windows loads on demand. Loaded, its code runs and leaves a mark: an empty file
// beside it, named after it with ".loaded" added. It then refuses to stay, so that nothing calls
// into a DLL that has none of the real one's functions.
#include <windows.h>

#include <algorithm>
#include <iterator>
#include <vector>

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID /*reserved*/) {
    if (reason != DLL_PROCESS_ATTACH) {
        return TRUE;
    }
    std::vector<wchar_t> path(32768, L'\0');
    const DWORD length = GetModuleFileNameW(instance, path.data(), static_cast<DWORD>(path.size()));
    constexpr wchar_t kSuffix[] = L".loaded";
    if (length > 0 && length + std::size(kSuffix) <= path.size()) {
        std::copy(std::begin(kSuffix), std::end(kSuffix), path.begin() + length);
        const HANDLE mark = CreateFileW(path.data(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        if (mark != INVALID_HANDLE_VALUE) {
            CloseHandle(mark);
        }
    }
    return FALSE;
}
