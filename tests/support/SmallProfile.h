// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#pragma once

#include <string>

namespace quendrill::test {

// The profile that the click's and the windows' tests choose, at path: one progress setting,
// "CarUnlocked_1", still "false", and one other setting, "Volume" = "7", which an unlock must
// leave alone.
void WriteSmallProfile(const std::string& path);

// A profile of count progress settings, "CarUnlocked_1" and on, all "false": an unlock of as
// many commits.
void WriteProgressProfile(const std::string& path, int count);

} // namespace quendrill::test
