/*
 * Wraps SQLite connections and statements in owning pointers and turns failed calls into
 * exceptions; a statement must be destroyed before its connection, since sqlite3_close refuses
 * while one is open.
 */
#include "bench/unlock/SQLiteHandles.h"

#include <sqlite3.h>

#include <stdexcept>

namespace quendrill::bench {

void TConnectionCloser::operator()(sqlite3* db) const noexcept {
    // Statements are finalized by their owners first; nothing to report from a destructor.
    sqlite3_close(db);
}

void TStatementFinalizer::operator()(sqlite3_stmt* statement) const noexcept {
    sqlite3_finalize(statement);
}

// Call it right after the failure, on the same connection: sqlite3_errmsg describes the most
// recent call.
void RaiseEngineError(sqlite3* db, const std::string& what) {
    throw std::runtime_error(what + ": " + sqlite3_errmsg(db));
}

TConnection OpenConnection(const std::string& path) {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open(path.c_str(), &db);
    // Owned before the check, because a failed sqlite3_open usually still hands back a handle to
    // close.
    TConnection connection(db);
    if (rc != SQLITE_OK) {
        throw std::runtime_error("open " + path + ": " + sqlite3_errstr(rc));
    }
    return connection;
}

TStatement PrepareStatement(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    // Counting the terminating zero in the length spares SQLite a copy of the text.
    const int rc =
        sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()) + 1, &statement, nullptr);
    TStatement owned(statement);
    if (rc != SQLITE_OK) {
        RaiseEngineError(db, "prepare " + sql);
    }
    return owned;
}

void ExecScript(sqlite3* db, const std::string& sql) {
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        RaiseEngineError(db, sql);
    }
}

} // namespace quendrill::bench
