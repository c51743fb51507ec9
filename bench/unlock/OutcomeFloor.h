// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#pragma once

#include <string>

namespace quendrill::bench {

// The fastest way to the same file: one UPDATE that finds the progress settings itself, in one
// scan and one transaction, with no name read into memory.
void UnlockOutcomeFloor(const std::string& path);

} // namespace quendrill::bench
