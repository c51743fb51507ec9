// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#pragma once

#include <string>

namespace quendrill::bench {

// Replaces target with a copy of source that is already on the disk, so that the first commit
// on it pays for its own pages only, and leaves no journal of an earlier run beside it.
void CopyToDisk(const std::string& source, const std::string& target);

} // namespace quendrill::bench
