// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#include "bench/unlock/CopyToDisk.h"

#include "support/Files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace quendrill::bench {

namespace {

// Closes the descriptor on each way out, a throw included. A negative value from a failed open is
// kept, so the caller can test it, and is not closed.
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

// Journals go before the copy: SQLite could take a leftover one for an interrupted transaction and
// roll old pages back into the new file.
void CopyToDisk(const std::string& source, const std::string& target) {
    test::RemoveJournals(target);
    std::filesystem::copy_file(source, target, std::filesystem::copy_options::overwrite_existing);
    const TDescriptor file(open(target.c_str(), O_RDWR | O_CLOEXEC));
    if (file.Get() < 0) {
        throw std::system_error(errno, std::generic_category(), "open " + target);
    }
    // fsync flushes the file's pages whichever descriptor wrote them, so this covers what
    // copy_file left in the cache.
    if (fsync(file.Get()) != 0) {
        throw std::system_error(errno, std::generic_category(), "fsync " + target);
    }
}

} // namespace quendrill::bench
