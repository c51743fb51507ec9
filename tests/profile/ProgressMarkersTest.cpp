// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#include "profile/ProgressMarkers.h"

#include <gtest/gtest.h>

#include <string>

namespace quendrill {
namespace {

TEST(IsProgressSetting, FollowsTheMarkerRules) {
    using namespace std::string_literals;
    const struct {
        std::string name;
        bool progress;
    } cases[] = {
        {"MissionCompleted_12", true},
        {"StageEnabled_3", true},
        {"CareerCompleted", true},
        {"CarUnlocked_Falcon", true},
        {"LocationUnlocked_Harbour", true},
        {"Player1_MissionCompleted_4", true},   // anywhere in the name
        {"CareerCompletedHard", true},          // no underscore, so longer names match too
        {"CarUnlocked_x_StageEnabled_y", true}, // several markers
        // Near misses of each marker: its first letter (or all) in the other case, its underscore
        // left out or one put in.
        {"missionCompleted_1", false},
        {"MISSIONCOMPLETED_1", false},
        {"MissionCompleted", false},
        {"stageEnabled_3", false},
        {"StageEnabled3", false},
        {"careerCompleted", false},
        {"Career_Completed", false},
        {"carUnlocked_Falcon", false},
        {"carunlocked_Falcon", false},
        {"CarUnlocked", false},
        {"locationUnlocked_Harbour", false},
        {"LocationUnlockedHarbour", false},
        {"MusicVolume", false},
        {"", false},
        {"\xff\xfe"
         "CarUnlocked_\x80",
         true},                       // bytes that are not UTF-8 around a marker
        {"Stage\0Enabled_1"s, false}, // a NUL splits the marker
        {"x\0StageEnabled_1"s, true}, // but not when it stands before it
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsProgressSetting(c.name), c.progress) << '"' << c.name << '"';
    }
}

} // namespace
} // namespace quendrill
