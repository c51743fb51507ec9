// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#pragma once

#include "app/TSystemSounds.h"

#include <functional>
#include <utility>
#include <vector>

namespace quendrill::test {

// Keeps the sounds the window asked for, in order, instead of playing them.
class TRecordingSounds final : public TSystemSounds {
public:
    void Play(TSystemSound sound) override {
        if (fail) {
            std::exchange(fail, nullptr)();
        }
        played.push_back(sound);
    }
    [[nodiscard]] std::chrono::milliseconds CriticalStopLimit() const override {
        return std::chrono::milliseconds(0); // nothing plays, so nothing is waited for
    }
    void Finish(std::chrono::milliseconds /*limit*/) override { ++finishCalls; }

    std::vector<TSystemSound> played;
    int finishCalls = 0;
    // When set, the next Play raises through it instead of recording, as a failing sound would.
    std::function<void()> fail;
};

} // namespace quendrill::test
