// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#include "app/UnlockClick.h"

#include "app/TSystemSounds.h"
#include "profile/UnlockProfile.h"

namespace quendrill {

void UnlockClick(TUnlockWindow& window, TSystemSounds& sounds) {
    if (const std::optional<std::string> path = window.ChooseProfile()) {
        // Every name is a commit of its own, which slow storage (a card, a hard disk) makes last
        // long enough for the desktop to call a window that does not answer dead.
        TUnlockResult result = TUnlockResult::urUnlocked;
        window.Work([&path, &result] { result = UnlockProfile(*path); });
        if (result == TUnlockResult::urNoSettingsTable) {
            sounds.Play(TSystemSound::ssCriticalStop);
            // Gone at once for the user; the program lives on only until the sound is heard.
            window.Hide();
            sounds.Finish(sounds.CriticalStopLimit());
            window.End();
            return;
        }
    }
    // A completed run and a cancelled choice are answered alike.
    sounds.Play(TSystemSound::ssDefault);
}

} // namespace quendrill
