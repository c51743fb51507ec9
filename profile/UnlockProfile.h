// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#pragma once

#include "sqlite/TSQLiteDatabase.h"

#include <chrono>
#include <string>

namespace quendrill {

enum class TUnlockResult {
    urUnlocked,        // the file had the settings table; every progress setting now holds "true"
    urNoSettingsTable, // not a profile: nothing beyond the schema was read, nothing written
};

// Marks every progress setting of the profile database at path (UTF-8) as "true", one
// committed update per name. Database failures pass to the caller as ESQLiteException;
// updates committed before the failure stay. A statement that runs longer than
// statementTimeLimit is ended as interrupted.
TUnlockResult UnlockProfile(const std::string& path,
                            std::chrono::milliseconds statementTimeLimit = kStatementTimeLimit);

} // namespace quendrill
