// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#pragma once

#include "sqlite/TDeleter.h"
#include "sqlite/TSQLiteTable.h"

#include <chrono>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;

namespace quendrill {

class TSQLiteStatement;

// How long one statement may run before the engine is told to end it. A statement of an
// ordinary profile takes milliseconds; this ends the work of a file built to never finish.
inline constexpr std::chrono::milliseconds kStatementTimeLimit{10'000};

// One connection to a database file, closed when the object goes. No busy time-out is set and
// no transaction is opened, so a lock held elsewhere fails a statement at once and every
// statement commits on its own. The file may come from anyone: the connection refuses what the
// schema could smuggle in, and bounds the length of a value, the time of a statement, the size
// of a query's result and the growth of the file, far above anything an ordinary profile needs.
class TSQLiteDatabase {
public:
    // Opens fileName (UTF-8) for reading and writing, or reading only when the file is
    // write-protected, creating it when it does not exist.
    explicit TSQLiteDatabase(const std::string& fileName,
                             std::chrono::milliseconds statementTimeLimit = kStatementTimeLimit);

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
    // Defined where <sqlite3.h> is seen, which this header keeps out.
    static void Close(sqlite3* db) noexcept;

    // Starts the clock of the statement about to run.
    void StartStatement();
    // Lets the file grow by a margin only, from the page count of the read in progress; once per
    // connection, so later calls do nothing.
    void BoundGrowth();

    std::unique_ptr<sqlite3, TDeleter<&Close>> handle_;
    std::chrono::milliseconds statementTimeLimit_;
    // Read by the engine's progress handler, which holds its address: the object never moves.
    std::chrono::steady_clock::time_point deadline_;
    bool growthBounded_ = false;
    // Declared after the connection, so that it is finalized before the connection closes: a
    // close with a statement still prepared would be refused.
    std::unique_ptr<TSQLiteStatement> lastExecuted_;
};

} // namespace quendrill
