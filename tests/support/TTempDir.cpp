// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#include "support/TTempDir.h"

#include <cerrno>
#include <cstdlib>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#endif

namespace quendrill::test {

TTempDir::TTempDir() : TTempDir(std::filesystem::temp_directory_path()) {}

#ifdef _WIN32
// Windows has no mkdtemp. CreateDirectoryW refuses a folder that is already there, so the next
// name is tried until one is new.
TTempDir::TTempDir(const std::filesystem::path& parent) {
    const std::string stem = "quendrill-" + std::to_string(GetCurrentProcessId()) + "-" +
                             std::to_string(GetTickCount64()) + "-";
    for (unsigned attempt = 0;; ++attempt) {
        const std::filesystem::path candidate = parent / (stem + std::to_string(attempt));
        if (CreateDirectoryW(candidate.c_str(), nullptr) != FALSE) {
            path_ = candidate;
            return;
        }
        if (GetLastError() != ERROR_ALREADY_EXISTS) {
            throw std::system_error(static_cast<int>(GetLastError()), std::system_category(),
                                    "CreateDirectoryW");
        }
    }
}
#else
TTempDir::TTempDir(const std::filesystem::path& parent) {
    std::string pattern = (parent / "quendrill-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
    }
    path_ = pattern;
}
#endif

TTempDir::~TTempDir() {
    std::error_code ignored; // the caller's own failure matters more than a leftover folder
    std::filesystem::remove_all(path_, ignored);
}

} // namespace quendrill::test
