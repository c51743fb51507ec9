// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#pragma once

#include "sqlite/TSQLiteTable.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;

namespace quendrill {

class TSQLiteStatement;

// One connection to a database file, closed when the object goes. No busy time-out is set and
// no transaction is opened, so a lock held elsewhere fails a statement at once and every
// statement commits on its own.
class TSQLiteDatabase {
public:
    // Opens fileName (UTF-8) for reading and writing, or reading only when the file is
    // write-protected, creating it when it does not exist.
    explicit TSQLiteDatabase(const std::string& fileName);

    TSQLiteDatabase(const TSQLiteDatabase&) = delete;
    TSQLiteDatabase& operator=(const TSQLiteDatabase&) = delete;
    TSQLiteDatabase(TSQLiteDatabase&&) = delete;
    TSQLiteDatabase& operator=(TSQLiteDatabase&&) = delete;
    ~TSQLiteDatabase();

    // Whether the schema holds a table (not a view or index) of this name, ignoring ASCII case.
    [[nodiscard]] bool TableExists(std::string_view tableName);

    // Runs a query to its end and returns every row, the statement already finalized.
    [[nodiscard]] TSQLiteTable GetTable(const std::string& sql);

    // Runs one statement with the given texts bound to its parameters in order; it must run
    // to completion, which commits it. The statement stays prepared for the next call with the
    // same text.
    void ExecSQL(const std::string& sql, std::initializer_list<std::string_view> params);

private:
    struct TCloser {
        void operator()(sqlite3* db) const noexcept;
    };

    std::unique_ptr<sqlite3, TCloser> handle_;
    // Declared after the connection, so that it is finalized before the connection closes: a
    // close with a statement still prepared would be refused.
    std::unique_ptr<TSQLiteStatement> lastExecuted_;
};

} // namespace quendrill
