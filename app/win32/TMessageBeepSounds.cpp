// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#include "app/win32/TMessageBeepSounds.h"

#include <windows.h>

namespace quendrill {

void TMessageBeepSounds::Play(TSystemSound sound) {
    // A sound that cannot be played is no error the user needs to see.
    MessageBeep(sound == TSystemSound::ssCriticalStop ? MB_ICONERROR : MB_OK);
}

void TMessageBeepSounds::Finish(std::chrono::milliseconds limit) {
    Sleep(static_cast<DWORD>(limit.count()));
}

} // namespace quendrill
