// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#include "sqlite/SQLiteErrorMessage.h"

#include <gtest/gtest.h>

namespace quendrill {
namespace {

// A pin of every code's text, copied letter for letter from the table it checks: it catches a
// text changed or lost in the code, not a typo made in both places alike.
TEST(SQLiteErrorText, NamesCodesAsUsersKnowThem) {
    const struct {
        int code;
        const char* text;
    } cases[] = {
        {0, "Successful result"},
        {1, "SQL error or missing database"},
        {2, "An internal logic error in SQLite"},
        {3, "Access permission denied"},
        {4, "Callback routine requested an abort"},
        {5, "The database file is locked"},
        {6, "A table in the database is locked"},
        {7, "A malloc() failed"},
        {8, "Attempt to write a readonly database"},
        {9, "Operation terminated by sqlite3_interrupt()"},
        {10, "Some kind of disk I/O error occurred"},
        {11, "The database disk image is malformed"},
        {12, "(Internal Only) Table or record not found"},
        {13, "Insertion failed because database is full"},
        {14, "Unable to open the database file"},
        {15, "Database lock protocol error"},
        {16, "Database is empty"},
        {17, "The database schema changed"},
        {18, "Too much data for one row of a table"},
        {19, "Abort due to contraint violation"}, // the misspelling is the program's own
        {20, "Data type mismatch"},
        {21, "Library used incorrectly"},
        {22, "Uses OS features not supported on host"},
        {23, "Authorization denied"},
        {24, "Auxiliary database format error"},
        {25, "2nd parameter to sqlite3_bind out of range"},
        {26, "File opened that is not a database file"},
        {100, "sqlite3_step() has another row ready"},
        {101, "sqlite3_step() has finished executing"},
        {27, "Unknown SQLite Error Code \"27\""},
        {99, "Unknown SQLite Error Code \"99\""},
        {-1, "Unknown SQLite Error Code \"-1\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SQLiteErrorText(c.code), c.text) << "code " << c.code;
    }
}

// The layer and the tests build on these constants; this pins the words users see.
TEST(SQLiteErrorMessage, FirstLinesKeepTheirWording) {
    const struct {
        std::string_view firstLine;
        const char* text;
    } cases[] = {
        {kErrorExecutingSql, "Error executing SQL"},
        {kErrorExecutingStatement, "Error executing SQL statement"},
        {kCouldNotPrepareStatement, "Could not prepare SQL statement"},
        {kCouldNotRetrieveData, "Could not retrieve data"},
        {kFailedToOpenDatabase, "Failed to open database"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.firstLine, c.text);
    }
}

TEST(SQLiteErrorMessage, DetailFollowsTheFirstLineWithBareCarriageReturns) {
    EXPECT_EQ(SQLiteErrorMessage(kErrorExecutingSql, 1, "SELECT x", "no such column: x"),
              "Error executing SQL.\rError [1]: SQL error or missing database.\r"
              "\"SELECT x\": no such column: x");
}

TEST(SQLiteErrorMessage, FirstLineStandsAloneWhenTheCodeIsZero) {
    EXPECT_EQ(SQLiteErrorMessage(kErrorExecutingStatement, 0, "SELECT 1", "not an error"),
              "Error executing SQL statement");
}

} // namespace
} // namespace quendrill
