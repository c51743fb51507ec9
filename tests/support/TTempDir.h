// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#pragma once

#include <filesystem>
#include <string>

namespace quendrill::test {

// A fresh folder, removed with everything in it when the object goes.
class TTempDir {
public:
    // Under the system's temporary directory.
    TTempDir();
    // Inside parent, e.g. on the disk that a benchmark measures.
    explicit TTempDir(const std::filesystem::path& parent);
    TTempDir(const TTempDir&) = delete;
    TTempDir& operator=(const TTempDir&) = delete;
    TTempDir(TTempDir&&) = delete;
    TTempDir& operator=(TTempDir&&) = delete;
    ~TTempDir();

    [[nodiscard]] const std::filesystem::path& Path() const { return path_; }
    [[nodiscard]] std::string File(const std::string& name) const {
        return (path_ / name).string();
    }

private:
    std::filesystem::path path_;
};

} // namespace quendrill::test
