#pragma once

#include "app/TSystemSounds.h"

#include <vector>

namespace quendrill::test {

// Keeps the sounds the window asked for, in order, instead of playing them.
class TRecordingSounds final : public TSystemSounds {
public:
    void Play(TSystemSound sound) override { played.push_back(sound); }
    void Finish(std::chrono::milliseconds /*limit*/) override { ++finishCalls; }

    std::vector<TSystemSound> played;
    int finishCalls = 0;
};

} // namespace quendrill::test
