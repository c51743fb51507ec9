// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#include "bench/unlock/OutcomeFloor.h"

#include "bench/unlock/ProgressCondition.h"
#include "support/TRawDatabase.h"

#include <sqlite3.h>

namespace quendrill::bench {

void UnlockOutcomeFloor(const std::string& path) {
    const test::TRawDatabase db(path);
    const test::TRawStatement update =
        db.Prepare("UPDATE ProfileSettings SET Value = 'true' WHERE " + ProgressCondition());
    BindProgressMarkers(update.get());
    // A single statement is its own transaction: one journal, one commit.
    if (sqlite3_step(update.get()) != SQLITE_DONE) {
        db.Fail("update");
    }
}

} // namespace quendrill::bench
