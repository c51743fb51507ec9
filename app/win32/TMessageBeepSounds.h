#pragma once

#include "app/TSystemSounds.h"

namespace quendrill {

// The system sounds of the user's sound scheme, through MessageBeep: the default beep and the
// critical stop.
class TMessageBeepSounds final : public TSystemSounds {
public:
    TMessageBeepSounds() = default;
    TMessageBeepSounds(const TMessageBeepSounds&) = delete;
    TMessageBeepSounds& operator=(const TMessageBeepSounds&) = delete;
    TMessageBeepSounds(TMessageBeepSounds&&) = delete;
    TMessageBeepSounds& operator=(TMessageBeepSounds&&) = delete;
    ~TMessageBeepSounds() override = default;

    void Play(TSystemSound sound) override;

    // MessageBeep never tells when its sound has ended, so the whole limit is given to it.
    void Finish(std::chrono::milliseconds limit) override;
};

} // namespace quendrill
