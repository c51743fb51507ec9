// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#include "sqlite/TSQLiteDatabase.h"

#include "sqlite/ESQLiteException.h"
#include "sqlite/SQLiteErrorMessage.h"
#include "sqlite/TSQLiteStatement.h"

#include <sqlite3.h>

#include <cstddef>

// The connection's protections below are known to every SQLite from this version on.
static_assert(SQLITE_VERSION_NUMBER >= 3031000, "SQLite 3.31 or later is needed");

namespace quendrill {

namespace {

// Bounds for a file of unknown origin, each far above what an ordinary profile reaches: its
// names and values are short texts, a few hundred kilobytes in all, and an unlock adds no page.
// The longest text or blob the engine makes or reads.
constexpr int kLengthLimit = 1'000'000;
// The most a query's result may hold in memory, counted per field with its string's own size.
constexpr std::size_t kResultLimit = std::size_t{32} << 20;
// The pages a file may gain in one connection.
constexpr sqlite3_int64 kGrowthMarginPages = 1'000;
// How many of the engine's instructions run between two looks at the clock.
constexpr int kProgressPeriod = 1'000;

// The engine's progress handler: a statement past its deadline is ended, and reported as
// interrupted like any other failure of its step.
int PastDeadline(void* deadline) {
    return std::chrono::steady_clock::now() >
                   *static_cast<const std::chrono::steady_clock::time_point*>(deadline)
               ? 1
               : 0;
}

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

void TSQLiteDatabase::Close(sqlite3* db) noexcept {
    // Every statement is finalized by then, so the close cannot be refused; a destructor has
    // nobody to report to anyway.
    sqlite3_close(db);
}

TSQLiteDatabase::TSQLiteDatabase(const std::string& fileName,
                                 std::chrono::milliseconds statementTimeLimit)
    : statementTimeLimit_(statementTimeLimit) {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open(fileName.c_str(), &db);
    // Owned before the result is checked, so a failed open is still closed.
    handle_.reset(db);
    if (rc != SQLITE_OK) {
        const std::string reason = db != nullptr ? sqlite3_errmsg(db) : "unknown error";
        throw ESQLiteException(std::string(kFailedToOpenDatabase) + " \"" + fileName +
                               "\" : " + reason);
    }
    // None of these reads the file, so a damaged one fails where it always did. Defensive mode
    // keeps the schema's triggers from writing the shadow tables of a full-text index and the
    // like; an untrusted schema may not use virtual tables or unsafe functions in its triggers,
    // views and computed columns.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, static_cast<int*>(nullptr));
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, static_cast<int*>(nullptr));
    sqlite3_limit(db, SQLITE_LIMIT_LENGTH, kLengthLimit);
    sqlite3_progress_handler(db, kProgressPeriod, PastDeadline, &deadline_);
}

TSQLiteDatabase::~TSQLiteDatabase() = default;

bool TSQLiteDatabase::TableExists(std::string_view tableName) {
    const std::string sql =
        "select [sql] from sqlite_master where [type] = 'table' and lower(name) = '" +
        QuotedLowerCase(tableName) + "' ";
    return GetTable(sql).Count() > 0;
}

TSQLiteTable TSQLiteDatabase::GetTable(const std::string& sql) {
    StartStatement();
    const TSQLiteStatement statement(handle_.get(), sql);
    const int columns = sqlite3_column_count(statement.Handle());
    std::vector<std::string> fields;
    std::size_t collected = 0;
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
        BoundGrowth();
        for (int column = 0; column < columns && collected <= kResultLimit; ++column) {
            fields.push_back(ReadField(statement, column));
            collected += sizeof(std::string) + fields.back().size();
        }
        if (collected > kResultLimit) {
            // The engine ends the statement on its next step, which reports it as interrupted
            // through the path above, before the result can take the memory it asks for.
            sqlite3_interrupt(handle_.get());
        }
    }
    return {columns, std::move(fields)};
}

void TSQLiteDatabase::ExecSQL(const std::string& sql,
                              std::initializer_list<std::string_view> params) {
    StartStatement();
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
    BoundGrowth();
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

void TSQLiteDatabase::StartStatement() {
    deadline_ = std::chrono::steady_clock::now() + statementTimeLimit_;
}

void TSQLiteDatabase::BoundGrowth() {
    if (growthBounded_) {
        return;
    }
    // Called on the first row of a read, so both pragmas run inside the read transaction it holds:
    // they touch no file, and the page count is that of the file as it is being read. The
    // unlock reads before it writes, so a file meets no new failure point here; only a write with
    // no read before it opens a transaction of its own for them.
    const TSQLiteStatement count(handle_.get(), "PRAGMA page_count");
    if (sqlite3_step(count.Handle()) != SQLITE_ROW) {
        count.Raise(kCouldNotRetrieveData);
    }
    // A number of our own, so it may sit in the text: a pragma takes no parameters.
    const TSQLiteStatement bound(
        handle_.get(),
        "PRAGMA max_page_count = " +
            std::to_string(sqlite3_column_int64(count.Handle(), 0) + kGrowthMarginPages));
    if (sqlite3_step(bound.Handle()) != SQLITE_ROW) {
        bound.Raise(kCouldNotRetrieveData);
    }
    growthBounded_ = true;
}

} // namespace quendrill
