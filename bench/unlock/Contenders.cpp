// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#include "bench/unlock/Contenders.h"

#include "profile/UnlockProfile.h"

#include <stdexcept>

namespace quendrill::bench {

void UnlockWithProgram(const std::string& path) {
    if (UnlockProfile(path) != TUnlockResult::urUnlocked) {
        throw std::runtime_error(path + " has no settings table");
    }
}

} // namespace quendrill::bench
