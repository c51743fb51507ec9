#include "bench/unlock/OutcomeFloor.h"

#include "bench/unlock/ProgressCondition.h"
#include "bench/unlock/SQLiteHandles.h"

#include <sqlite3.h>

namespace quendrill::bench {

void UnlockOutcomeFloor(const std::string& path) {
    const TConnection db = OpenConnection(path);
    const TStatement update = PrepareStatement(
        db.get(), "UPDATE ProfileSettings SET Value = 'true' WHERE " + ProgressCondition());
    BindProgressMarkers(update.get());
    // A single statement is its own transaction: one journal, one commit.
    if (sqlite3_step(update.get()) != SQLITE_DONE) {
        RaiseEngineError(db.get(), "update");
    }
}

} // namespace quendrill::bench
