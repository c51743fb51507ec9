// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#pragma once

#include <chrono>

namespace quendrill {

enum class TSystemSound {
    ssDefault,      // a run is complete, or the choice of file was cancelled
    ssCriticalStop, // the chosen file is not a profile; the program ends
};

// Where the window sends its sounds. Playing returns at once; a sound that cannot be played is
// never an error the user sees.
class TSystemSounds {
public:
    TSystemSounds() = default;
    TSystemSounds(const TSystemSounds&) = delete;
    TSystemSounds& operator=(const TSystemSounds&) = delete;
    TSystemSounds(TSystemSounds&&) = delete;
    TSystemSounds& operator=(TSystemSounds&&) = delete;
    virtual ~TSystemSounds() = default;

    virtual void Play(TSystemSound sound) = 0;

    // How long the end after a file that is not a profile waits, at most, for the critical-stop
    // sound to be heard, which the program would cut off by ending at once: each platform's
    // sounds know how long theirs may take.
    [[nodiscard]] virtual std::chrono::milliseconds CriticalStopLimit() const = 0;

    // Waits, at most limit, until every sound under way has been heard in full.
    virtual void Finish(std::chrono::milliseconds limit) = 0;
};

} // namespace quendrill
