// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#pragma once

#include "support/TFaultVfs.h"

#include <chrono>
#include <functional>

namespace quendrill::test {

// Storage as slow as a memory card or a hard disk, where every commit waits for its syncs: while
// this lives, each sync of SQLite's files takes syncTime (through the test VFS, the default
// meanwhile), and every probeEvery-th sync calls probe, on the thread that syncs, so that a test
// can look at the window in the middle of a long unlock.
class TSlowStorage {
public:
    TSlowStorage(std::chrono::milliseconds syncTime, int probeEvery, std::function<void()> probe);

private:
    TFaultVfs vfs_;
    int syncs_ = 0;
};

} // namespace quendrill::test
