// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#include "sqlite/SQLiteErrorMessage.h"
#include "sqlite/SQLiteLayer.h"

#include "support/TRawDatabase.h"
#include "support/TTempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace quendrill {
namespace {

using test::TRawDatabase;
using test::TTempDir;
using namespace std::string_literals;

// Runs TSQLiteDatabase against real database files and checks what a second, plain SQLite
// connection sees. The raw connection creates the tables, the database under test then opens the
// same path, and the results are read back through whichever side did not do the work. Several
// tests also use the raw connection as a rival for locks. The failure tests compare whole
// messages, so the wording, the separators and the engine's codes are all part of what is fixed
// here.
class TSQLiteDatabaseTest : public ::testing::Test {
protected:
    TTempDir dir;
    // The initializer calls dir.File, so dir has to be declared before path: members are
    // initialized in the order they are declared.
    std::string path = dir.File("test.db3");
};

// The raw connection is a temporary that lives only to the end of its statement, so the schema is
// in place before the database under test opens the file.
TEST_F(TSQLiteDatabaseTest, TableExistsCountsOnlyTablesIgnoringAsciiCase) {
    TRawDatabase(path).Exec(R"(
        CREATE TABLE Settings (Name TEXT);
        CREATE TABLE "O'Brien" (x);
        CREATE TABLE "Ärger" (x);
        CREATE VIEW Things AS SELECT 1;
        CREATE INDEX Lookup ON Settings (Name);
    )");
    const struct {
        const char* name;
        bool exists;
    } cases[] = {
        {"Settings", true},      {"SETTINGS", true},
        {"settings", true},      {"O'Brien", true}, // an apostrophe is quoted, not a syntax error
        {"x' or '1'='1", false},                    // nor a way to change the query
        {"Things", false},                          // a view
        {"Lookup", false},                          // an index
        {"ärger", false},                           // only ASCII letters are folded
        {"Ärger", true},         {"Missing", false},
    };
    // One connection answers all the names in turn, so an answer kept from an earlier name would
    // show up as a wrong result for a later one.
    TSQLiteDatabase database(path);
    for (const auto& c : cases) {
        EXPECT_EQ(database.TableExists(c.name), c.exists) << c.name;
    }
}

TEST_F(TSQLiteDatabaseTest, GetTableBuffersEveryRowAsText) {
    TRawDatabase raw(path);
    raw.Exec("CREATE TABLE T (a, b)");
    // The columns have no declared type, so each value keeps its own storage class: text, NULL,
    // integer, real, blob and empty text. The blob is the four bytes A, NUL, B, NUL.
    raw.Exec("INSERT INTO T VALUES ('first', NULL), (42, 1.5), (x'41004200', '')");

    TSQLiteDatabase database(path);
    TSQLiteTable table = database.GetTable("SELECT a, b FROM T ORDER BY rowid");
    // A table holds no read open once built: a write elsewhere must not be blocked by it.
    raw.Exec("DELETE FROM T");

    // The rows are already deleted from the file, so a count of 3 can only come from the buffer.
    // ASSERT stops here on a mismatch, because the loop below reads three rows.
    ASSERT_EQ(table.Count(), 3);
    // NULL and empty text both read as "". The blob's expected text is given its length of 4,
    // since a string built from the bare literal would end at the first NUL and hold just "A".
    const std::vector<std::vector<std::string>> expected = {
        {"first", ""},
        {"42", "1.5"},
        {std::string("A\0B\0", 4), ""},
    };
    for (const auto& row : expected) {
        EXPECT_EQ(table.FieldAsString(0), row[0]);
        EXPECT_EQ(table.FieldAsString(1), row[1]);
        table.Next();
    }
    // The loop called Next three times for three rows, so the cursor now stands past the last one,
    // where reading a field must throw.
    EXPECT_THROW((void)table.FieldAsString(0), std::out_of_range);
}

TEST_F(TSQLiteDatabaseTest, ExecSQLBindsTextsExactly) {
    TRawDatabase raw(path);
    raw.Exec("CREATE TABLE T (a, b)");
    // The s suffix makes a std::string that keeps the NUL in the middle. The text also holds both
    // kinds of quote, an SQL comment and a byte that is not valid UTF-8.
    const std::string awkward = "it's \"quoted\"; DROP TABLE T; --\0\xff"s;

    TSQLiteDatabase database(path);
    database.ExecSQL("INSERT INTO T VALUES (?, ?)", {awkward, ""});

    // The typeof columns prove that both values were stored as text. The expected row ends in a
    // separator because b is an empty text, which must not turn into NULL.
    EXPECT_EQ(raw.Rows("SELECT typeof(a), a, typeof(b), b FROM T"),
              std::vector<std::string>{"text|" + awkward + "|text|"});
}

TEST_F(TSQLiteDatabaseTest, RepeatedStatementBindsOnlyWhatEachCallGives) {
    TRawDatabase raw(path);
    raw.Exec("CREATE TABLE T (a, b)");
    const std::string insert = "INSERT INTO T VALUES (?, ?)";

    TSQLiteDatabase database(path);
    database.ExecSQL(insert, {"1", "2"});
    // One value for two placeholders: the second must be NULL. SQLite keeps bindings when a
    // statement is reset, so a reused statement that was not cleared would store the '2' of the
    // call before.
    database.ExecSQL(insert, {"3"});
    database.ExecSQL(insert, {});
    // A different text in between, so the last call checks that coming back to the first statement
    // still works.
    database.ExecSQL("INSERT INTO T VALUES (?, 'other')", {"4"});
    database.ExecSQL(insert, {"5", "6"});

    // quote() shows NULL without quotes and text with them, so a missing value cannot be mistaken
    // for an empty text, nor the text '1' for a number.
    EXPECT_EQ(
        raw.Rows("SELECT quote(a), quote(b) FROM T ORDER BY rowid"),
        (std::vector<std::string>{"'1'|'2'", "'3'|NULL", "NULL|NULL", "'4'|'other'", "'5'|'6'"}));
}

TEST_F(TSQLiteDatabaseTest, ExecSQLLeavesNoTransactionOrLockBehind) {
    TRawDatabase(path).Exec("CREATE TABLE T (a UNIQUE)");
    TSQLiteDatabase database(path);
    // The cases build on each other and must keep their order: the second insert of "2" is refused
    // only because the case before it stored one, and rowsAfter is the running total 1, 2, 2, 2.
    const struct {
        const char* what;
        std::function<void()> run;
        int rowsAfter;
    } cases[] = {
        {"first insert", [&] { database.ExecSQL("INSERT INTO T VALUES (?)", {"1"}); }, 1},
        {"same text again", [&] { database.ExecSQL("INSERT INTO T VALUES (?)", {"2"}); }, 2},
        {"refused by a constraint",
         [&] {
             EXPECT_THROW(database.ExecSQL("INSERT INTO T VALUES (?)", {"2"}), ESQLiteException);
         },
         2},
        {"a query stopped at its first row",
         [&] { EXPECT_THROW(database.ExecSQL("SELECT a FROM T", {}), ESQLiteException); }, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.run();
        // Without a busy time-out this fails at once if the statement still holds any lock.
        TRawDatabase game(path);
        EXPECT_NO_THROW(game.Exec("BEGIN EXCLUSIVE; COMMIT"));
        // Counted through another connection, which sees committed rows only, so a transaction
        // left open would show here as a missing row.
        EXPECT_EQ(game.Rows("SELECT count(*) FROM T"),
                  std::vector<std::string>{std::to_string(c.rowsAfter)});
    }
}

TEST_F(TSQLiteDatabaseTest, FailuresCarryTheStatementAndTheEngineDetail) {
    TRawDatabase(path).Exec("CREATE TABLE T (a UNIQUE)");
    TSQLiteDatabase database(path);
    // This row makes the second case below a duplicate.
    database.ExecSQL("INSERT INTO T VALUES (?)", {"one"});

    const struct {
        std::function<void()> run;
        std::string message;
    } cases[] = {
        {[&] { (void)database.GetTable("SELECT missing FROM T"); },
         std::string(kErrorExecutingSql) + ".\rError [1]: SQL error or missing database.\r"
                                           "\"SELECT missing FROM T\": no such column: missing"},
        {[&] { database.ExecSQL("INSERT INTO T VALUES (?)", {"one"}); },
         std::string(kErrorExecutingStatement) +
             ".\rError [19]: Abort due to contraint violation.\r"
             "\"INSERT INTO T VALUES (?)\": UNIQUE constraint failed: T.a"},
        {[&] {
             // Two values for one placeholder: the bind is refused before the statement runs. The
             // message therefore opens with the other first line than that of the constraint,
             // which fails while the statement runs.
             database.ExecSQL("INSERT INTO T VALUES (?)", {"a", "b"});
         },
         std::string(kErrorExecutingSql) +
             ".\rError [25]: 2nd parameter to sqlite3_bind out of range.\r"
             "\"INSERT INTO T VALUES (?)\": column index out of range"},
        // A statement that yields a row has not completed; nothing failed, so no detail.
        {[&] { database.ExecSQL("SELECT a FROM T", {}); }, std::string(kErrorExecutingStatement)},
    };
    for (const auto& c : cases) {
        // Caught by hand rather than with EXPECT_THROW, because the message has to be compared.
        // ADD_FAILURE does not throw, so the remaining cases still run.
        try {
            c.run();
            ADD_FAILURE() << "no exception for: " << c.message;
        } catch (const ESQLiteException& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

TEST_F(TSQLiteDatabaseTest, WriteWithNoReadBeforeItIsBoundedToo) {
    TRawDatabase raw(path);
    raw.Exec("CREATE TABLE T (a)");
    // Ten rows of 800,000 zero bytes make 8,000,000 bytes in one statement. The LIMIT is what ends
    // the recursion.
    const std::string fill = "INSERT INTO T SELECT zeroblob(800000) FROM (WITH RECURSIVE n(i) AS "
                             "(SELECT 1 UNION ALL SELECT i + 1 FROM n LIMIT 10) SELECT i FROM n)";
    TSQLiteDatabase database(path);
    try {
        database.ExecSQL(fill, {});
        ADD_FAILURE() << "8 MB written past a margin of 4 MB";
    } catch (const ESQLiteException& e) {
        EXPECT_EQ(e.what(), std::string(kErrorExecutingStatement) +
                                ".\rError [13]: Insertion failed because database is full.\r\"" +
                                fill + "\": database or disk is full");
    }
    // The failed insert is undone as a whole: the rows that fitted before the limit was reached
    // must not remain.
    EXPECT_EQ(raw.Rows("SELECT count(*) FROM T"), std::vector<std::string>{"0"});
}

TEST_F(TSQLiteDatabaseTest, BusyReadFailsAtOnceWithoutDetail) {
    TRawDatabase(path).Exec("CREATE TABLE T (a); INSERT INTO T VALUES (1)");
    TSQLiteDatabase database(path);
    ASSERT_TRUE(database.TableExists("T")); // the schema is loaded; the next read needs a lock

    TRawDatabase game(path);
    // The lock is held until game goes out of scope, so it covers the whole read attempt below.
    game.Exec("BEGIN EXCLUSIVE");
    try {
        (void)database.GetTable("SELECT a FROM T");
        ADD_FAILURE() << "read under an exclusive lock succeeded";
    } catch (const ESQLiteException& e) {
        EXPECT_EQ(e.what(), kCouldNotPrepareStatement);
    }
}

TEST_F(TSQLiteDatabaseTest, OpenFailureNamesThePathAndTheEngineText) {
    // SQLite creates a missing file but not a missing folder, so this open has to fail.
    const std::string missing = dir.File("no such folder/profiles.db3");
    try {
        TSQLiteDatabase database(missing);
        ADD_FAILURE() << "opened a file in a missing folder";
    } catch (const ESQLiteException& e) {
        EXPECT_EQ(e.what(), std::string(kFailedToOpenDatabase) + " \"" + missing +
                                "\" : unable to open database file");
    }
}

} // namespace
} // namespace quendrill
