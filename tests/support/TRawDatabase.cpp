#include "support/TRawDatabase.h"

#include <sqlite3.h>

#include <stdexcept>

namespace quendrill::test {

namespace {

struct TStatementFinalizer {
    void operator()(sqlite3_stmt* statement) const noexcept { sqlite3_finalize(statement); }
};
using TStatement = std::unique_ptr<sqlite3_stmt, TStatementFinalizer>;

TStatement Prepare(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        throw std::runtime_error("prepare " + sql + ": " + sqlite3_errmsg(db));
    }
    return TStatement(statement);
}

} // namespace

void TRawDatabase::TCloser::operator()(sqlite3* db) const noexcept {
    sqlite3_close_v2(db);
}

TRawDatabase::TRawDatabase(const std::string& path) {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open(path.c_str(), &db);
    db_.reset(db);
    if (rc != SQLITE_OK) {
        throw std::runtime_error("open " + path + ": " + sqlite3_errstr(rc));
    }
}

void TRawDatabase::Exec(const std::string& sql) {
    if (sqlite3_exec(db_.get(), sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        throw std::runtime_error("exec " + sql + ": " + sqlite3_errmsg(db_.get()));
    }
}

void TRawDatabase::Exec(const std::string& sql, const std::vector<std::string>& params) {
    const TStatement statement = Prepare(db_.get(), sql);
    int index = 0;
    for (const std::string& param : params) {
        sqlite3_bind_text64(statement.get(), ++index, param.data(), param.size(), SQLITE_STATIC,
                            SQLITE_UTF8);
    }
    if (sqlite3_step(statement.get()) != SQLITE_DONE) {
        throw std::runtime_error("step " + sql + ": " + sqlite3_errmsg(db_.get()));
    }
}

std::vector<std::string> TRawDatabase::Rows(const std::string& sql) {
    const TStatement statement = Prepare(db_.get(), sql);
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
                const auto* text = sqlite3_column_text(statement.get(), column);
                row.append(reinterpret_cast<const char*>(text),
                           static_cast<std::size_t>(sqlite3_column_bytes(statement.get(), column)));
            }
        }
        rows.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE) {
        throw std::runtime_error("step " + sql + ": " + sqlite3_errmsg(db_.get()));
    }
    return rows;
}

} // namespace quendrill::test
