// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#include "profile/UnlockProfile.h"

#include "profile/ProgressMarkers.h"
#include "sqlite/SQLiteLayer.h"

#include <vector>

namespace quendrill {

TUnlockResult UnlockProfile(const std::string& path) {
    // Declared in the order of creation, so they are released in reverse: the query result,
    // the list of names, then the connection; on success and on failure alike.
    TSQLiteDatabase database(path);
    if (!database.TableExists("ProfileSettings")) {
        return TUnlockResult::urNoSettingsTable;
    }
    std::vector<std::string> names;
    TSQLiteTable table = database.GetTable("SELECT Name FROM ProfileSettings");

    // Every name is in memory before the first write, so no read is open on the table while
    // it is updated.
    for (int row = 0; row < table.Count(); ++row) {
        const std::string& name = table.FieldAsString(0);
        if (IsProgressSetting(name)) {
            names.push_back(name);
        }
        table.Next();
    }

    // One statement per name, each committing on its own; the name is bound, never spliced.
    const std::string update = "UPDATE ProfileSettings SET Value = 'true' WHERE Name = ?";
    for (const std::string& name : names) {
        database.ExecSQL(update, {name});
    }
    return TUnlockResult::urUnlocked;
}

} // namespace quendrill
