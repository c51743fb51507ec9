// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#include "sqlite/TSQLiteStatement.h"

#include "sqlite/ESQLiteException.h"
#include "sqlite/SQLiteErrorMessage.h"

#include <sqlite3.h>

namespace quendrill {

namespace {

[[noreturn]] void RaiseFor(sqlite3* db, std::string_view firstLine, const std::string& sql) {
    // Extended result codes are never switched on, but mask them anyway: the message names
    // the primary code.
    throw ESQLiteException(
        SQLiteErrorMessage(firstLine, sqlite3_errcode(db) & 0xff, sql, sqlite3_errmsg(db)));
}

} // namespace

void TSQLiteStatement::Finalize(sqlite3_stmt* statement) noexcept {
    // The result repeats the last step's error, which has already been reported.
    sqlite3_finalize(statement);
}

TSQLiteStatement::TSQLiteStatement(sqlite3* db, const std::string& sql) : db_(db), sql_(sql) {
    sqlite3_stmt* statement = nullptr;
    const int rc =
        sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()) + 1, &statement, nullptr);
    handle_.reset(statement);
    if (rc != SQLITE_OK) {
        RaiseFor(db, kErrorExecutingSql, sql);
    }
}

void TSQLiteStatement::Raise(std::string_view firstLine) const {
    RaiseFor(db_, firstLine, sql_);
}

} // namespace quendrill
