// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#pragma once

#include <string_view>

namespace quendrill {

// The profile's settings table and the unlock's two statements on it. Written once: the tests
// find these texts in the engine's error messages, and the benchmark's floor runs the same
// statements straight on the C library.
inline constexpr std::string_view kSettingsTable = "ProfileSettings";
inline constexpr std::string_view kSettingNamesQuery = "SELECT Name FROM ProfileSettings";
inline constexpr std::string_view kSettingUpdate =
    "UPDATE ProfileSettings SET Value = 'true' WHERE Name = ?";

} // namespace quendrill
