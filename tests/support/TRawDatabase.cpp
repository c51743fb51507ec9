// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#include "support/TRawDatabase.h"

#include <sqlite3.h>

#include <stdexcept>

namespace quendrill::test {

// Runs SQL through the plain SQLite C calls. The parameterised Exec and Rows both step a statement
// from Prepare that finalizes itself, while a script goes to sqlite3_exec. Later errors go through
// Fail, which reads the connection's latest message, so it must run before another call replaces
// that.
TRawDatabase::TRawDatabase(const std::string& path) {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open(path.c_str(), &db);
    // SQLite usually hands back a handle even when the open fails, and it must be closed, so it is
    // owned before the check.
    db_.reset(db);
    if (rc != SQLITE_OK) {
        throw std::runtime_error("open " + path + ": " + sqlite3_errstr(rc));
    }
}

void TRawDatabase::Fail(const std::string& what) const {
    throw std::runtime_error(what + ": " + sqlite3_errmsg(db_.get()));
}

TRawStatement TRawDatabase::Prepare(const std::string& sql) const {
    sqlite3_stmt* statement = nullptr;
    // The length with the terminating NUL spares the engine a copy of the text, as in our layer.
    const int rc = sqlite3_prepare_v2(db_.get(), sql.c_str(), static_cast<int>(sql.size()) + 1,
                                      &statement, nullptr);
    TRawStatement owned(statement);
    if (rc != SQLITE_OK) {
        Fail("prepare " + sql);
    }
    return owned;
}

void TRawDatabase::Exec(const std::string& sql) {
    if (sqlite3_exec(db_.get(), sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        Fail("exec " + sql);
    }
}

void TRawDatabase::Exec(const std::string& sql, const std::vector<std::string>& params) {
    const TRawStatement statement = Prepare(sql);
    int index = 0;
    for (const std::string& param : params) {
        // Parameters count from 1. SQLITE_STATIC makes no copy, so params must outlive the
        // statement.
        sqlite3_bind_text64(statement.get(), ++index, param.data(), param.size(), SQLITE_STATIC,
                            SQLITE_UTF8);
    }
    if (sqlite3_step(statement.get()) != SQLITE_DONE) {
        Fail("step " + sql);
    }
}

std::vector<std::string> TRawDatabase::Rows(const std::string& sql) {
    const TRawStatement statement = Prepare(sql);
    std::vector<std::string> rows;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
        std::string row;
        for (int column = 0; column < sqlite3_column_count(statement.get()); ++column) {
            if (column > 0) {
                row += '|';
            }
            if (sqlite3_column_type(statement.get(), column) == SQLITE_NULL) {
                row += "NULL";
            } else {
                // Text is fetched before its length, because the call may convert the value, say
                // an integer, to UTF-8; the length keeps embedded NULs.
                const auto* text = sqlite3_column_text(statement.get(), column);
                row.append(reinterpret_cast<const char*>(text),
                           static_cast<std::size_t>(sqlite3_column_bytes(statement.get(), column)));
            }
        }
        rows.push_back(std::move(row));
    }
    // An error ends the loop too; the rows read so far are then dropped.
    if (rc != SQLITE_DONE) {
        Fail("step " + sql);
    }
    return rows;
}

} // namespace quendrill::test
