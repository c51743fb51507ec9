// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

// The game is another process that holds a shared, a reserved or an exclusive lock on the
// profile. It takes its lock at each phase of an unlock, just before one of the unlock's
// statements starts; the unlock must fail at once, as designed, without changing the file.
#include "sqlite/SQLiteErrorMessage.h"
#include "support/GeneratedProfile.h"
#include "support/Outcome.h"
#include "support/TFaultVfs.h"
#include "support/TOriginalProfile.h"
#include "support/TTempDir.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <iostream>
#include <optional>

namespace quendrill::test {
namespace {

// A child process with its own connection that takes and drops locks when told to. It is
// started before any connection or VFS of ours exists, so it inherits none of them.
class TGame {
public:
    explicit TGame(const std::string& path) {
        if (pipe(commands_) != 0 || pipe(answers_) != 0) {
            throw std::runtime_error("pipe");
        }
        pid_ = fork();
        if (pid_ == 0) {
            Serve(path);
        }
    }
    TGame(const TGame&) = delete;
    TGame& operator=(const TGame&) = delete;
    TGame(TGame&&) = delete;
    TGame& operator=(TGame&&) = delete;
    ~TGame() {
        Ask('q');
        waitpid(pid_, nullptr, 0);
        for (const int fd : {commands_[0], commands_[1], answers_[0], answers_[1]}) {
            close(fd);
        }
    }

    // 's', 'r', 'e': take a shared, reserved or exclusive lock; 'u': drop it. Returns whether
    // the game's own statement succeeded.
    bool Ask(char command) {
        char answer = 0;
        return write(commands_[1], &command, 1) == 1 && read(answers_[0], &answer, 1) == 1 &&
               answer == 'y';
    }

private:
    [[noreturn]] void Serve(const std::string& path) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, "unix");
        char command = 0;
        while (read(commands_[0], &command, 1) == 1 && command != 'q') {
            const char* sql = command == 's'   ? "BEGIN; SELECT COUNT(*) FROM ProfileSettings;"
                              : command == 'r' ? "BEGIN IMMEDIATE"
                              : command == 'e' ? "BEGIN EXCLUSIVE"
                                               : "ROLLBACK";
            const char answer =
                sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK ? 'y' : 'n';
            (void)!write(answers_[1], &answer, 1);
        }
        sqlite3_close(db);
        const char answer = 'y';
        (void)!write(answers_[1], &answer, 1);
        _exit(0);
    }

    int commands_[2] = {-1, -1};
    int answers_[2] = {-1, -1};
    pid_t pid_ = -1;
};

TEST(Locks, GameLockFailsTheUnlockAtOnceAndChangesNothing) {
    TTempDir dir;
    const TOriginalProfile original(dir, 30);
    const std::string& path = original.Path();
    // Rewritten in place: the game keeps the file open, so it must stay the same file.
    original.RestoreInPlace();
    TGame game(path);
    TFaultVfs vfs;

    // Every statement of the unlock starts by asking for a shared lock: those are its phases.
    long phases = 0;
    vfs.beforeOperation = [&](TFileOp op, int level) {
        phases += op == TFileOp::foLock && level == SQLITE_LOCK_SHARED ? 1 : 0;
    };
    ASSERT_EQ(RunUnlock(path).result, TUnlockResult::urUnlocked);
    ASSERT_GT(phases, 3);

    long cases = 0;
    for (const char lock : {'s', 'r', 'e'}) {
        for (long phase = 1; phase <= phases; ++phase) {
            SCOPED_TRACE(std::string("lock ") + lock + " before statement " +
                         std::to_string(phase));
            original.RestoreInPlace();
            long seen = 0;
            bool taken = false;
            std::optional<std::vector<std::string>> atLock;
            vfs.beforeOperation = [&](TFileOp op, int level) {
                if (op != TFileOp::foLock || level != SQLITE_LOCK_SHARED || ++seen != phase) {
                    return;
                }
                // What the unlock has committed so far, read before the game locks the file.
                const auto hook = std::move(vfs.beforeOperation);
                atLock = ProfileRows(path);
                taken = game.Ask(lock);
                vfs.beforeOperation = hook;
            };
            vfs.Reset();
            const TOutcome outcome = RunUnlock(path);
            vfs.beforeOperation = nullptr;
            ASSERT_TRUE(taken);
            ASSERT_TRUE(game.Ask('u'));
            ++cases;

            EXPECT_TRUE(outcome.raised);
            EXPECT_TRUE(IsDesignedFailure(outcome.message)) << outcome.message;
            EXPECT_TRUE(outcome.message == kCouldNotPrepareStatement ||
                        outcome.message.find("\rError [5]: The database file is locked.\r") !=
                            std::string::npos)
                << outcome.message;
            EXPECT_EQ(vfs.Sleeps(), 0); // no busy time-out: nothing waited for the lock
            ASSERT_TRUE(atLock.has_value());
            EXPECT_EQ(ProfileRows(path), *atLock);
        }
    }
    std::cout << "lock cases: " << cases << " (" << phases
              << " statements x shared, reserved, exclusive), each failed at once\n";
}

} // namespace
} // namespace quendrill::test
