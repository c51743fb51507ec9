// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#pragma once

#include "support/GeneratedProfile.h"

#include <string>

namespace quendrill::bench {

// The benchmark's profiles: generated with every progress setting "false" and no other table,
// the shape that the published figures were measured on, with or without the index on Name.
test::TProfileFacts WriteBenchProfile(const std::string& path, int settings, bool indexed);

// Whether exactly the progress settings of a profile so written now hold "true".
[[nodiscard]] bool IsUnlocked(const std::string& path, const test::TProfileFacts& facts);

} // namespace quendrill::bench
