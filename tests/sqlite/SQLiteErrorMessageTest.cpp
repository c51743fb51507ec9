// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#include "sqlite/SQLiteErrorMessage.h"

#include <gtest/gtest.h>

namespace quendrill {
namespace {

TEST(SQLiteErrorText, NamesCodesAsUsersKnowThem) {
    const struct {
        int code;
        const char* text;
    } cases[] = {
        {0, "Successful result"},
        {5, "The database file is locked"},
        {8, "Attempt to write a readonly database"},
        {12, "(Internal Only) Table or record not found"},
        {19, "Abort due to contraint violation"}, // the misspelling is the program's own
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
