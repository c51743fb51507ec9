// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#pragma once

#include "app/TSystemSounds.h"

#include <windows.h>

#include <functional>

namespace quendrill {

// The system sounds of the user's sound scheme, through MessageBeep: the default beep and the
// critical stop.
class TMessageBeepSounds final : public TSystemSounds {
public:
    // What receives the MessageBeep type of each sound: MessageBeep itself, or a test that
    // records what the system would be asked for.
    using TBeep = std::function<void(UINT type)>;

    TMessageBeepSounds();
    explicit TMessageBeepSounds(TBeep beep);

    void Play(TSystemSound sound) override;

    // MessageBeep never tells when its sound has ended, so the whole limit is waited: about the
    // length of the critical-stop sound of the usual sound schemes.
    [[nodiscard]] std::chrono::milliseconds CriticalStopLimit() const override {
        return std::chrono::milliseconds(1500);
    }
    void Finish(std::chrono::milliseconds limit) override;

private:
    TBeep beep_;
};

} // namespace quendrill
