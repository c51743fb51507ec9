// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#include "bench/unlock/BenchProfile.h"

#include "bench/unlock/ProgressCondition.h"
#include "support/TRawDatabase.h"

#include <sqlite3.h>

namespace quendrill::bench {

test::TProfileFacts WriteBenchProfile(const std::string& path, int settings, bool indexed) {
    return test::WriteGeneratedProfile(
        path,
        {.settings = settings, .indexed = indexed, .assortedValues = false, .otherTable = false});
}

bool IsUnlocked(const std::string& path, const test::TProfileFacts& facts) {
    // Only progress settings start as "false" and nothing else holds "true" before the unlock.
    const test::TRawDatabase db(path);
    const test::TRawStatement check =
        db.Prepare("SELECT count(*), total(" + ProgressCondition() +
                   ") FROM ProfileSettings WHERE Value = 'true' AND typeof(Value) = 'text'");
    BindProgressMarkers(check.get());
    if (sqlite3_step(check.get()) != SQLITE_ROW) {
        db.Fail("check " + path);
    }
    return sqlite3_column_int(check.get(), 0) == facts.progressSettings &&
           sqlite3_column_int(check.get(), 1) == facts.progressSettings;
}

} // namespace quendrill::bench
