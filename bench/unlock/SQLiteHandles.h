#pragma once

#include <memory>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace quendrill::bench {

// Handles straight on the C library, for the contenders that measure what our layer costs and
// for building and checking the profiles. Failures throw std::runtime_error with the engine's
// text: a benchmark only needs to stop and say why.
struct TConnectionCloser {
    void operator()(sqlite3* db) const noexcept;
};
struct TStatementFinalizer {
    void operator()(sqlite3_stmt* statement) const noexcept;
};
using TConnection = std::unique_ptr<sqlite3, TConnectionCloser>;
using TStatement = std::unique_ptr<sqlite3_stmt, TStatementFinalizer>;

[[nodiscard]] TConnection OpenConnection(const std::string& path);
[[nodiscard]] TStatement PrepareStatement(sqlite3* db, const std::string& sql);
void ExecScript(sqlite3* db, const std::string& sql);
[[noreturn]] void RaiseEngineError(sqlite3* db, const std::string& what);

} // namespace quendrill::bench
