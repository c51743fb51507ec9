// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#include "bench/unlock/DesignFloor.h"

#include "profile/ProgressMarkers.h"
#include "profile/SettingsTable.h"
#include "support/TRawDatabase.h"

#include <sqlite3.h>

#include <string>
#include <string_view>
#include <vector>

namespace quendrill::bench {

namespace {

using test::TRawDatabase;
using test::TRawStatement;

// lower() folds ASCII case, so the table is found however its name is cased. No row means no
// table, and any other result code is a failure rather than a "no".
bool HasSettingsTable(const TRawDatabase& db) {
    const TRawStatement check =
        db.Prepare("select [sql] from sqlite_master where [type] = 'table' and "
                   "lower(name) = 'profilesettings' ");
    const int rc = sqlite3_step(check.get());
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        db.Fail("table check");
    }
    return rc == SQLITE_ROW;
}

// The column's bytes back to back, and where each name ends: one allocation per growth
// instead of one per name.
struct TNameColumn {
    std::string bytes;
    // Name i runs from ends[i - 1], or 0 for the first, up to ends[i]: "ab", "" and "cde" are
    // stored as "abcde" with ends 2, 2, 5.
    std::vector<std::size_t> ends;
};

TNameColumn ReadNameColumn(const TRawDatabase& db) {
    const TRawStatement query = db.Prepare(std::string(kSettingNamesQuery));
    TNameColumn column;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(query.get())) == SQLITE_ROW) {
        const auto* text = sqlite3_column_text(query.get(), 0);
        // The length is asked for after the text, so it counts the bytes of the UTF-8 form just
        // fetched.
        if (text != nullptr) { // NULL reads as empty text
            column.bytes.append(reinterpret_cast<const char*>(text),
                                static_cast<std::size_t>(sqlite3_column_bytes(query.get(), 0)));
        }
        column.ends.push_back(column.bytes.size());
    }
    if (rc != SQLITE_DONE) {
        db.Fail("name query");
    }
    return column;
}

} // namespace

void UnlockDesignFloor(const std::string& path) {
    const TRawDatabase db(path);
    if (!HasSettingsTable(db)) {
        return;
    }
    const TNameColumn column = ReadNameColumn(db);

    // These views point into column.bytes, which must stay alive and unchanged until the last
    // update has run.
    std::vector<std::string_view> names;
    std::size_t begin = 0;
    for (const std::size_t end : column.ends) {
        const std::string_view name(column.bytes.data() + begin, end - begin);
        if (IsProgressSetting(name)) {
            names.push_back(name);
        }
        begin = end;
    }

    const TRawStatement update = db.Prepare(std::string(kSettingUpdate));
    for (const std::string_view name : names) {
        // SQLITE_STATIC makes SQLite read the bytes in place, which holds because column outlives
        // the statement. A null pointer would bind NULL instead of empty text, hence the literal.
        sqlite3_bind_text64(update.get(), 1, name.empty() ? "" : name.data(), name.size(),
                            SQLITE_STATIC, SQLITE_UTF8);
        if (sqlite3_step(update.get()) != SQLITE_DONE) {
            db.Fail("update");
        }
        // SQLite refuses new bindings on a statement that has been stepped and not reset.
        sqlite3_reset(update.get());
    }
}

} // namespace quendrill::bench
