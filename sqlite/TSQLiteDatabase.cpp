// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#include "sqlite/TSQLiteDatabase.h"

#include "sqlite/ESQLiteException.h"
#include "sqlite/SQLiteErrorMessage.h"
#include "sqlite/TSQLiteStatement.h"

#include <sqlite3.h>

namespace quendrill {

namespace {

// The table name goes inside an SQL string literal: lower-cased as the query compares it, and
// with every apostrophe doubled so that no name can end the literal.
std::string QuotedLowerCase(std::string_view name) {
    std::string quoted;
    quoted.reserve(name.size());
    for (const char c : name) {
        if (c >= 'A' && c <= 'Z') {
            quoted += static_cast<char>(c - 'A' + 'a');
        } else if (c == '\'') {
            quoted += "''";
        } else {
            quoted += c;
        }
    }
    return quoted;
}

std::string ReadField(const TSQLiteStatement& statement, int column) {
    sqlite3_stmt* handle = statement.Handle();
    if (sqlite3_column_type(handle, column) == SQLITE_NULL) {
        return {};
    }
    // Text first, then its length in bytes: the bytes are kept exactly, UTF-8 or not.
    const auto* text = sqlite3_column_text(handle, column);
    const int bytes = sqlite3_column_bytes(handle, column);
    if (text == nullptr) {
        if (sqlite3_errcode(sqlite3_db_handle(handle)) == SQLITE_NOMEM) {
            statement.Raise(kCouldNotRetrieveData);
        }
        return {}; // an empty blob has no text pointer
    }
    return {reinterpret_cast<const char*>(text), static_cast<std::size_t>(bytes)};
}

} // namespace

void TSQLiteDatabase::TCloser::operator()(sqlite3* db) const noexcept {
    // Every statement is finalized by then, so the close cannot be refused; a destructor has
    // nobody to report to anyway.
    sqlite3_close(db);
}

TSQLiteDatabase::TSQLiteDatabase(const std::string& fileName) {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open(fileName.c_str(), &db);
    // Owned before the result is checked, so a failed open is still closed.
    handle_.reset(db);
    if (rc != SQLITE_OK) {
        const std::string reason = db != nullptr ? sqlite3_errmsg(db) : "unknown error";
        throw ESQLiteException(std::string(kFailedToOpenDatabase) + " \"" + fileName +
                               "\" : " + reason);
    }
}

TSQLiteDatabase::~TSQLiteDatabase() = default;

bool TSQLiteDatabase::TableExists(std::string_view tableName) {
    const std::string sql =
        "select [sql] from sqlite_master where [type] = 'table' and lower(name) = '" +
        QuotedLowerCase(tableName) + "' ";
    return GetTable(sql).Count() > 0;
}

TSQLiteTable TSQLiteDatabase::GetTable(const std::string& sql) {
    const TSQLiteStatement statement(handle_.get(), sql);
    const int columns = sqlite3_column_count(statement.Handle());
    std::vector<std::string> fields;
    for (;;) {
        const int rc = sqlite3_step(statement.Handle());
        if (rc == SQLITE_DONE) {
            break;
        }
        if (rc != SQLITE_ROW) {
            if ((rc & 0xff) == SQLITE_BUSY) {
                throw ESQLiteException(std::string(kCouldNotPrepareStatement));
            }
            statement.Raise(kCouldNotRetrieveData);
        }
        for (int column = 0; column < columns; ++column) {
            fields.push_back(ReadField(statement, column));
        }
    }
    return {columns, std::move(fields)};
}

void TSQLiteDatabase::ExecSQL(const std::string& sql,
                              std::initializer_list<std::string_view> params) {
    // The unlock runs one text once per name: preparing it once spares the parser every time
    // after the first. A refused prepare raises here, on the call that first uses the text.
    if (!lastExecuted_ || lastExecuted_->Sql() != sql) {
        lastExecuted_.reset();
        lastExecuted_ = std::make_unique<TSQLiteStatement>(handle_.get(), sql);
    } else if (lastExecuted_->Handle() != nullptr) {
        // The last call's texts are gone: a parameter this call leaves out must be NULL, as in
        // a freshly prepared statement.
        sqlite3_clear_bindings(lastExecuted_->Handle());
    }
    const TSQLiteStatement& statement = *lastExecuted_;
    int index = 0;
    for (const std::string_view param : params) {
        // Static: the texts outlive the step, and no later step runs before they are rebound
        // or cleared. An empty view may have no data pointer, which would bind NULL instead
        // of empty text.
        const char* text = param.empty() ? "" : param.data();
        if (sqlite3_bind_text64(statement.Handle(), ++index, text, param.size(), SQLITE_STATIC,
                                SQLITE_UTF8) != SQLITE_OK) {
            statement.Raise(kErrorExecutingSql);
        }
    }
    const int rc = sqlite3_step(statement.Handle());
    // The statement has committed when its step reports completion. Resetting it holds no lock
    // over to the next call, and after a failure puts the step's own error code and message on
    // the connection.
    sqlite3_reset(statement.Handle());
    if (rc != SQLITE_DONE) {
        statement.Raise(kErrorExecutingStatement);
    }
}

} // namespace quendrill
