/*
 * Makes a uniquely named folder that lives as long as its object, and copies files so that their
 * contents are on the disk before the call returns.
 */
#include "bench/unlock/TWorkFolder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace quendrill::bench {

namespace {

// Closes the descriptor when an fsync failure throws, too.
class TDescriptor {
public:
    explicit TDescriptor(int fd) : fd_(fd) {}
    TDescriptor(const TDescriptor&) = delete;
    TDescriptor& operator=(const TDescriptor&) = delete;
    TDescriptor(TDescriptor&&) = delete;
    TDescriptor& operator=(TDescriptor&&) = delete;
    ~TDescriptor() {
        if (fd_ >= 0) {
            close(fd_);
        }
    }

    [[nodiscard]] int Get() const { return fd_; }

private:
    int fd_;
};

} // namespace

TWorkFolder::TWorkFolder(const std::filesystem::path& parent) {
    // mkdtemp replaces the six X in place, so the string must be writable and afterwards holds the
    // real path.
    std::string pattern = (parent / "quendrill-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
    }
    path_ = pattern;
}

TWorkFolder::~TWorkFolder() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored; // the results matter more than a leftover folder
    std::filesystem::remove_all(path_, ignored);
}

void CopyToDisk(const std::string& source, const std::string& target) {
    // A stale journal could be rolled back into the new copy; a missing one is no error.
    std::filesystem::remove(target + "-journal");
    std::filesystem::copy_file(source, target, std::filesystem::copy_options::overwrite_existing);
    const TDescriptor file(open(target.c_str(), O_RDWR | O_CLOEXEC));
    if (file.Get() < 0) {
        throw std::system_error(errno, std::generic_category(), "open " + target);
    }
    if (fsync(file.Get()) != 0) {
        throw std::system_error(errno, std::generic_category(), "fsync " + target);
    }
}

} // namespace quendrill::bench
