// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#pragma once

#include "app/TSystemSounds.h"
#include "sqlite/TDeleter.h"

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

struct ca_context;

namespace quendrill {

// The freedesktop event sounds, played through libcanberra by the desktop's sound server. Falls
// back to the window system's bell when no server or sound theme answers.
class TCanberraSounds final : public TSystemSounds {
public:
    void Play(TSystemSound sound) override;
    // The sound server tells when the sound has ended: long enough for the critical-stop sound
    // of any usual theme, short enough that an unanswered server cannot keep a finished program
    // alive.
    [[nodiscard]] std::chrono::milliseconds CriticalStopLimit() const override {
        return std::chrono::milliseconds(2000);
    }
    void Finish(std::chrono::milliseconds limit) override;

private:
    // Defined where <canberra.h> is seen, which this header keeps out.
    static void Destroy(ca_context* context) noexcept;

    static void Finished(ca_context* context, std::uint32_t id, int error, void* self);
    ca_context* Context();

    std::mutex mutex_;
    std::condition_variable allFinished_;
    int playing_ = 0;
    // Created on the first sound, so that starting the program never waits for a sound server.
    // Declared last so it goes first: destroying it cancels what still plays, and the
    // cancellations' callbacks need the members above.
    std::unique_ptr<ca_context, TDeleter<&Destroy>> context_;
};

} // namespace quendrill
