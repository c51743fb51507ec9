// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#pragma once

#include "app/TSystemSounds.h"

namespace quendrill {

// The system sounds of the user's sound scheme, through MessageBeep: the default beep and the
// critical stop.
class TMessageBeepSounds final : public TSystemSounds {
public:
    void Play(TSystemSound sound) override;

    // MessageBeep never tells when its sound has ended, so the whole limit is given to it.
    void Finish(std::chrono::milliseconds limit) override;
};

} // namespace quendrill
