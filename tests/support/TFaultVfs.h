// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

struct sqlite3_vfs;

namespace quendrill::test {

// The file operations a fault can hit.
enum class TFileOp { foOpen, foDelete, foRead, foWrite, foTruncate, foSync, foFileSize, foLock };

std::string ToString(TFileOp op);

// How the chosen operation fails.
enum class TFaultKind {
    fkIoError,  // an I/O error of the operation's kind; a lock is refused as busy
    fkDiskFull, // writes and truncations find the disk full; other operations as fkIoError
};

// A test-only SQLite VFS, registered as the default while it lives, that passes every call to
// the system's VFS, counts the file operations and can make the k-th of them fail, once or,
// like a disk that stays broken, together with every one after it.
// Syncs are counted and can fail but are not passed on: no power is lost in these tests, and
// skipping them keeps thousands of runs fast.
class TFaultVfs {
public:
    TFaultVfs();
    TFaultVfs(const TFaultVfs&) = delete;
    TFaultVfs& operator=(const TFaultVfs&) = delete;
    TFaultVfs(TFaultVfs&&) = delete;
    TFaultVfs& operator=(TFaultVfs&&) = delete;
    ~TFaultVfs();

    // Starts counting from zero; the operation numbered failAt (1-based) fails, 0 for none.
    void Reset(long failAt = 0, TFaultKind kind = TFaultKind::fkIoError, bool persistent = false);

    [[nodiscard]] long Operations() const { return operations_; }
    [[nodiscard]] const std::vector<TFileOp>& Log() const { return log_; }
    [[nodiscard]] bool Injected() const { return injected_; }
    // How often the engine slept, which it does only while waiting for a busy lock.
    [[nodiscard]] long Sleeps() const { return sleeps_; }

    // Called before each counted operation, with the lock level asked for by a lock.
    std::function<void(TFileOp op, int lockLevel)> beforeOperation;

    // Counts op and answers the error code it must fail with, or 0 to go on.
    int Count(TFileOp op, int lockLevel = 0);
    void CountSleep() { ++sleeps_; }
    [[nodiscard]] sqlite3_vfs* Real() const { return real_; }

private:
    sqlite3_vfs* real_;
    std::unique_ptr<sqlite3_vfs> vfs_;
    long operations_ = 0;
    long failAt_ = 0;
    TFaultKind kind_ = TFaultKind::fkIoError;
    bool persistent_ = false;
    bool injected_ = false;
    long sleeps_ = 0;
    std::vector<TFileOp> log_;
};

} // namespace quendrill::test
