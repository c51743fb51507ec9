// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#pragma once

#include <array>
#include <string_view>

namespace quendrill {

// A setting is a progress setting when its name holds one of these, anywhere, in this case.
inline constexpr std::array<std::string_view, 5> kProgressMarkers = {
    "MissionCompleted_", "StageEnabled_", "CareerCompleted", "CarUnlocked_", "LocationUnlocked_",
};

[[nodiscard]] bool IsProgressSetting(std::string_view name);

} // namespace quendrill
