// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#pragma once

#include <string>

namespace quendrill::bench {

// The same work as UnlockProfile, written straight on the C library with nothing to spare:
// the same table check and name query, the whole Name column in memory before the first write,
// then one update per progress name, each committing on its own, through one prepared
// statement that is reset and rebound.
void UnlockDesignFloor(const std::string& path);

} // namespace quendrill::bench
