// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#pragma once

#include "sqlite/TDeleter.h"

#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace quendrill {

// One prepared statement, finalized when its owner goes. Used only inside the layer.
class TSQLiteStatement {
public:
    // Prepares sql on db; a refusal raises kErrorExecutingSql with the engine's detail.
    TSQLiteStatement(sqlite3* db, const std::string& sql);

    [[nodiscard]] sqlite3_stmt* Handle() const { return handle_.get(); }
    [[nodiscard]] const std::string& Sql() const { return sql_; }

    // Raises firstLine with the engine's current code and message for this statement.
    [[noreturn]] void Raise(std::string_view firstLine) const;

private:
    // Defined where <sqlite3.h> is seen, which this header keeps out.
    static void Finalize(sqlite3_stmt* statement) noexcept;

    sqlite3* db_;
    std::string sql_;
    std::unique_ptr<sqlite3_stmt, TDeleter<&Finalize>> handle_;
};

} // namespace quendrill
