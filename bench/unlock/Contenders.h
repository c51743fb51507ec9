// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#pragma once

#include "bench/unlock/DesignFloor.h"
#include "bench/unlock/OutcomeFloor.h"

#include <array>
#include <string>
#include <string_view>

namespace quendrill::bench {

// UnlockProfile itself; a profile without the settings table is an error here.
void UnlockWithProgram(const std::string& path);

struct TContender {
    std::string_view name;
    void (*unlock)(const std::string& path);
};

// In the order the results are shown: the program, the floor of its design, the floor of the
// outcome.
inline constexpr std::array<TContender, 3> kContenders = {{
    {"UnlockProfile", &UnlockWithProgram},
    {"DesignFloor", &UnlockDesignFloor},
    {"OutcomeFloor", &UnlockOutcomeFloor},
}};

} // namespace quendrill::bench
