// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#include "support/TSlowStorage.h"

#include <sqlite3.h>

#include <utility>

namespace quendrill::test {

// Hooks the test VFS's callback, which runs before each counted operation, so that syncs alone are
// delayed and counted.
TSlowStorage::TSlowStorage(std::chrono::milliseconds syncTime, int probeEvery,
                           std::function<void()> probe) {
    vfs_.beforeOperation = [this, syncTime, probeEvery, probe = std::move(probe)](TFileOp op,
                                                                                  int /*level*/) {
        if (op != TFileOp::foSync) {
            return;
        }
        sqlite3_sleep(static_cast<int>(syncTime.count()));
        // With probeEvery at 100, syncs 100 and 200 call probe, after their sleep; 0 would divide
        // by zero.
        if (++syncs_ % probeEvery == 0) {
            probe();
        }
    };
}

} // namespace quendrill::test
