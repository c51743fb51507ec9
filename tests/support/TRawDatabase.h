// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#pragma once

#include "sqlite/TDeleter.h"

#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

namespace quendrill::test {

// Finalized when it goes; the result repeats an error already seen at the step.
using TRawStatement = std::unique_ptr<sqlite3_stmt, TDeleter<sqlite3_finalize>>;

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
    // A statement still held elsewhere keeps the connection open until it is finalized.
    std::unique_ptr<sqlite3, TDeleter<sqlite3_close_v2>> db_;
};

} // namespace quendrill::test
