// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

// Makes every file operation of a whole unlock fail in turn, as a full disk, an I/O error or a
// lock held elsewhere would, and checks that the profile survives each one.
#include "support/GeneratedProfile.h"
#include "support/Outcome.h"
#include "support/TFaultVfs.h"
#include "support/TOriginalProfile.h"
#include "support/TTempDir.h"

#include <gtest/gtest.h>

#include <iostream>

namespace quendrill::test {
namespace {

TEST(FaultInjection, EveryFailedOperationLeavesAProfileThatUnlocksLater) {
    TTempDir dir;
    const TOriginalProfile original(dir, 300);
    const std::string& path = original.Path();
    const std::vector<std::string>& before = original.Rows();

    TFaultVfs vfs;
    original.Restore();
    vfs.Reset();
    ASSERT_EQ(RunUnlock(path).result, TUnlockResult::urUnlocked);
    const std::vector<TFileOp> operations = vfs.Log();
    const std::vector<std::string> unlocked = ProfileRows(path);
    ASSERT_NE(unlocked, before);

    const struct {
        const char* what;
        TFaultKind kind;
        bool persistent;
    } modes[] = {
        {"one I/O error", TFaultKind::fkIoError, false},
        {"disk full once", TFaultKind::fkDiskFull, false},
        // The rollback after the first failure fails too, leaving a journal behind that the
        // next open must play back.
        {"a disk that stays broken", TFaultKind::fkIoError, true},
    };
    long injected = 0;
    long completed = 0;
    for (const auto& mode : modes) {
        for (long k = 1; k <= static_cast<long>(operations.size()); ++k) {
            const TFileOp op = operations[static_cast<std::size_t>(k - 1)];
            if (mode.kind == TFaultKind::fkDiskFull && op != TFileOp::foWrite &&
                op != TFileOp::foTruncate) {
                continue; // the same as an I/O error
            }
            SCOPED_TRACE(std::string(mode.what) + " at operation " + std::to_string(k) + " (" +
                         ToString(op) + ")");
            original.Restore();
            vfs.Reset(k, mode.kind, mode.persistent);
            const TOutcome outcome = RunUnlock(path);
            ASSERT_TRUE(vfs.Injected());
            vfs.Reset();
            ++injected;

            if (outcome.raised) {
                EXPECT_TRUE(IsDesignedFailure(outcome.message)) << outcome.message;
                EXPECT_EQ(CheckInterruptedUnlock(path, before), "");
            } else {
                // A fault the engine recovered from must not hide a setting left undone, nor
                // make a profile look like something else.
                ++completed;
                EXPECT_EQ(outcome.result, TUnlockResult::urUnlocked);
                EXPECT_EQ(ProfileRows(path), unlocked);
            }
            EXPECT_EQ(RunUnlock(path).result, TUnlockResult::urUnlocked);
            EXPECT_EQ(ProfileRows(path), unlocked);
            EXPECT_EQ(vfs.Sleeps(), 0);
        }
    }
    std::cout << "faults injected: " << injected << " over " << operations.size()
              << " operations of one unlock; runs that completed anyway: " << completed
              << "; all others ended in a designed error, and every profile unlocked afterwards\n";
}

} // namespace
} // namespace quendrill::test
