// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#include "sqlite/SQLiteErrorMessage.h"

#include <array>

namespace quendrill {

namespace {

// Indexed by the primary result code; the spelling is part of what users see and compare.
constexpr std::array<std::string_view, 27> kErrorTexts = {
    "Successful result",
    "SQL error or missing database",
    "An internal logic error in SQLite",
    "Access permission denied",
    "Callback routine requested an abort",
    "The database file is locked",
    "A table in the database is locked",
    "A malloc() failed",
    "Attempt to write a readonly database",
    "Operation terminated by sqlite3_interrupt()",
    "Some kind of disk I/O error occurred",
    "The database disk image is malformed",
    "(Internal Only) Table or record not found",
    "Insertion failed because database is full",
    "Unable to open the database file",
    "Database lock protocol error",
    "Database is empty",
    "The database schema changed",
    "Too much data for one row of a table",
    "Abort due to contraint violation",
    "Data type mismatch",
    "Library used incorrectly",
    "Uses OS features not supported on host",
    "Authorization denied",
    "Auxiliary database format error",
    "2nd parameter to sqlite3_bind out of range",
    "File opened that is not a database file",
};

} // namespace

// Expects a primary code. An extended one must be masked with 0xff by the caller: 266 would come
// out as unknown, while 266 & 0xff is 10, the disk I/O text.
std::string SQLiteErrorText(int code) {
    // The table covers 0 to 26. The test for negatives must stay, as the cast below would turn -1
    // into a huge index.
    if (code >= 0 && code < static_cast<int>(kErrorTexts.size())) {
        return std::string(kErrorTexts[static_cast<std::size_t>(code)]);
    }
    // 100 and 101 lie far past the table's end, so they are matched one by one.
    if (code == 100) {
        return "sqlite3_step() has another row ready";
    }
    if (code == 101) {
        return "sqlite3_step() has finished executing";
    }
    return "Unknown SQLite Error Code \"" + std::to_string(code) + "\"";
}

// Code 5 on UPDATE t gives the first line, then "Error [5]: The database file is locked." and then
// the quoted statement with the engine's message after it.
std::string SQLiteErrorMessage(std::string_view firstLine, int code, std::string_view sql,
                               std::string_view engineMessage) {
    std::string message(firstLine);
    // Here sql and engineMessage are ignored, and the first line gets no closing period.
    if (code == 0) {
        return message;
    }
    // The periods are added here and after the wording, so neither firstLine nor the table's texts
    // may end in one.
    message += ".\rError [";
    message += std::to_string(code);
    message += "]: ";
    message += SQLiteErrorText(code);
    message += ".\r\"";
    message += sql;
    message += "\": ";
    message += engineMessage;
    return message;
}

} // namespace quendrill
