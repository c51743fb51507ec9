// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#include "profile/UnlockProfile.h"

#include "profile/ProgressMarkers.h"
#include "profile/SettingsTable.h"
#include "sqlite/SQLiteLayer.h"

namespace quendrill {

TUnlockResult UnlockProfile(const std::string& path, std::chrono::milliseconds statementTimeLimit) {
    // The connection closes when this returns, on success and on failure alike.
    TSQLiteDatabase database(path, statementTimeLimit);
    if (!database.TableExists(kSettingsTable)) {
        return TUnlockResult::urNoSettingsTable;
    }
    // The table holds every name in memory and no engine handle: its statement is finalized
    // before it is returned, so no read is open on the file while the names are updated.
    TSQLiteTable table = database.GetTable(std::string(kSettingNamesQuery));

    // One statement per name, each committing on its own; the name is bound, never spliced.
    const std::string update(kSettingUpdate);
    for (int row = 0; row < table.Count(); ++row) {
        const std::string& name = table.FieldAsString(0);
        if (IsProgressSetting(name)) {
            database.ExecSQL(update, {name});
        }
        table.Next();
    }
    return TUnlockResult::urUnlocked;
}

} // namespace quendrill
