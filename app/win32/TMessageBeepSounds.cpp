// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#include "app/win32/TMessageBeepSounds.h"

#include <utility>

namespace quendrill {

TMessageBeepSounds::TMessageBeepSounds()
    : TMessageBeepSounds([](UINT type) {
          // A sound that cannot be played is no error the user needs to see.
          MessageBeep(type);
      }) {}

TMessageBeepSounds::TMessageBeepSounds(TBeep beep) : beep_(std::move(beep)) {}

void TMessageBeepSounds::Play(TSystemSound sound) {
    beep_(sound == TSystemSound::ssCriticalStop ? MB_ICONERROR : MB_OK);
}

void TMessageBeepSounds::Finish(std::chrono::milliseconds limit) {
    Sleep(static_cast<DWORD>(limit.count()));
}

} // namespace quendrill
