#pragma once

#include <filesystem>
#include <string>

namespace quendrill::test {

// A fresh folder under the system's temporary directory, removed with everything in it.
class TTempDir {
public:
    TTempDir();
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

std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);

} // namespace quendrill::test
