#pragma once

#include <filesystem>
#include <string>

namespace quendrill::bench {

// A fresh folder for the profiles inside parent (on the disk to be measured), removed with
// everything in it when the object goes.
class TWorkFolder {
public:
    explicit TWorkFolder(const std::filesystem::path& parent);
    TWorkFolder(const TWorkFolder&) = delete;
    TWorkFolder& operator=(const TWorkFolder&) = delete;
    TWorkFolder(TWorkFolder&&) = delete;
    TWorkFolder& operator=(TWorkFolder&&) = delete;
    ~TWorkFolder();

    [[nodiscard]] std::string File(const std::string& name) const {
        return (path_ / name).string();
    }

private:
    std::filesystem::path path_;
};

// Replaces target with a copy of source that is already on the disk, so that the first commit
// on it pays for its own pages only, and leaves no journal of an earlier run beside it.
void CopyToDisk(const std::string& source, const std::string& target);

} // namespace quendrill::bench
