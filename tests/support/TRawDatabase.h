// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#pragma once

#include <memory>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace quendrill::test {

struct TStatementFinalizer {
    void operator()(sqlite3_stmt* statement) const noexcept;
};
using TRawStatement = std::unique_ptr<sqlite3_stmt, TStatementFinalizer>;

// A connection straight on the C library, independent of the layer under test: to build
// fixtures, hold locks and read back exactly what the engine stored, and for the benchmark's
// floors, which measure what our layer costs. Failures throw std::runtime_error with the
// engine's text.
class TRawDatabase {
public:
    explicit TRawDatabase(const std::string& path);

    // Runs a script of statements.
    void Exec(const std::string& sql);

    // Runs one statement with text parameters bound in order.
    void Exec(const std::string& sql, const std::vector<std::string>& params);

    // Every row of a query, its columns joined by '|', NULL as "NULL", text as its exact bytes.
    [[nodiscard]] std::vector<std::string> Rows(const std::string& sql);

    // For code that steps statements itself.
    [[nodiscard]] sqlite3* Handle() const { return db_.get(); }
    [[nodiscard]] TRawStatement Prepare(const std::string& sql) const;
    // Throws what failed, with the engine's message.
    [[noreturn]] void Fail(const std::string& what) const;

private:
    struct TCloser {
        void operator()(sqlite3* db) const noexcept;
    };
    std::unique_ptr<sqlite3, TCloser> db_;
};

} // namespace quendrill::test
