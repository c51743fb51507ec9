// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#include "app/UnlockClick.h"

#include "app/TSystemSounds.h"
#include "profile/UnlockProfile.h"

namespace quendrill {

void UnlockClick(TUnlockWindow& window, TSystemSounds& sounds) {
    if (const std::optional<std::string> path = window.ChooseProfile()) {
        if (UnlockProfile(*path) == TUnlockResult::urNoSettingsTable) {
            sounds.Play(TSystemSound::ssCriticalStop);
            // Gone at once for the user; the program lives on only until the sound is heard.
            window.Hide();
            sounds.Finish(kCriticalStopLimit);
            window.End();
            return;
        }
    }
    // A completed run and a cancelled choice are answered alike.
    sounds.Play(TSystemSound::ssDefault);
}

} // namespace quendrill
