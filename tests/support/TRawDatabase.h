#pragma once

#include <memory>
#include <string>
#include <vector>

struct sqlite3;

namespace quendrill::test {

// A connection straight on the C library, to build fixtures, hold locks and read back exactly
// what the engine stored, independent of the layer under test.
class TRawDatabase {
public:
    explicit TRawDatabase(const std::string& path);

    // Runs a script of statements; a failure throws std::runtime_error with the engine's text.
    void Exec(const std::string& sql);

    // Runs one statement with text parameters bound in order.
    void Exec(const std::string& sql, const std::vector<std::string>& params);

    // Every row of a query, its columns joined by '|', NULL as "NULL", text as its exact bytes.
    [[nodiscard]] std::vector<std::string> Rows(const std::string& sql);

private:
    struct TCloser {
        void operator()(sqlite3* db) const noexcept;
    };
    std::unique_ptr<sqlite3, TCloser> db_;
};

} // namespace quendrill::test
