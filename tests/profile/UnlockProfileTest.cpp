// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#include "profile/UnlockProfile.h"
#include "profile/SettingsTable.h"
#include "sqlite/SQLiteErrorMessage.h"

#include "support/Files.h"
#include "support/Outcome.h"
#include "support/TRawDatabase.h"
#include "support/TTempDir.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace quendrill {
namespace {

using namespace std::string_literals;
using namespace std::chrono_literals;
using test::ReadFileBytes;
using test::RunUnlock;
using test::TRawDatabase;
using test::TTempDir;

// Runs UnlockProfile on real SQLite files in a temporary folder and compares its result or its
// exact error text, then what the file holds afterwards. A raw connection builds each profile and
// is normally closed before the unlock opens the same path; the lock test keeps one open on
// purpose. Rows are read back through a new connection, or the file is compared byte for byte
// where nothing may be written. Error messages quote the failing statement, so the expected texts
// are built from the statements' own constants. Where a test loops over files, it removes the old
// file before building the next.
const std::string kUpdate(kSettingUpdate);
const std::string kNameQuery(kSettingNamesQuery);
// Messages quote this statement and are compared in full, so its spelling, brackets and trailing
// space all count.
const std::string kTableCheck = "select [sql] from sqlite_master where [type] = 'table' and "
                                "lower(name) = 'profilesettings' ";

// A profile as the game writes it: settings as name/value texts, progress not yet made.
void CreateProfile(const std::string& path, const std::vector<std::string>& names) {
    // The path must not hold a ProfileSettings table yet, as CREATE TABLE fails on an existing
    // one. Callers therefore start from the fixture's fresh folder or remove the file first. Rows
    // get rowids 1, 2, 3 and so on in the order of the names, which later checks rely on.
    TRawDatabase db(path);
    db.Exec("CREATE TABLE ProfileSettings (Name TEXT, Value TEXT)");
    for (const std::string& name : names) {
        db.Exec("INSERT INTO ProfileSettings VALUES (?, 'false')", {name});
    }
}

// Gives one text per row with the columns joined by '|', such as "Volume|text|false". The typeof
// column tells a text 'true' from a value stored as another type, and the rowid order is the order
// of insertion.
std::vector<std::string> Settings(const std::string& path) {
    return TRawDatabase(path).Rows("SELECT Name, typeof(Value), Value FROM ProfileSettings "
                                   "ORDER BY rowid");
}

// GoogleTest builds a new fixture for each test, so no test sees another's file. Members are
// initialised in the order they are declared, so dir has to stay above path, which is computed
// from it.
class UnlockProfileTest : public ::testing::Test {
protected:
    TTempDir dir;
    std::string path = dir.File("profiles.db3");
};

TEST_F(UnlockProfileTest, SetsEveryProgressSettingAndNothingElse) {
    TRawDatabase db(path);
    // Value has no declared type here, so SQLite stores the 0 as an integer. A changed row then
    // differs in type as well as in content: "integer|0" becomes "text|true". This connection
    // stays open during the unlock, which works because it has no transaction open and so holds no
    // lock.
    db.Exec(R"(
        CREATE TABLE ProfileSettings (Name TEXT, Value);
        CREATE TABLE Other (Name TEXT, Value TEXT);
        INSERT INTO Other VALUES ('CarUnlocked_1', 'false');
    )");
    const struct {
        std::string name;
        std::string valueAfter; // typeof(Value)|Value
    } cases[] = {
        {"MissionCompleted_1", "text|true"},
        {"StageEnabled_2", "text|true"},
        {"CareerCompleted", "text|true"},
        {"CarUnlocked_Falcon", "text|true"},
        {"LocationUnlocked_Docks", "text|true"},
        {"P1.CareerCompletedHard", "text|true"},
        {"CarUnlocked_\"Le Mans\"", "text|true"},
        {"CarUnlocked_O'Neil", "text|true"},
        {"LocationUnlocked_Zürich_東京", "text|true"},
        {"StageEnabled_\xff\xfe", "text|true"},    // not UTF-8: bound back byte for byte
        {"StageEnabled_a\0b"s, "text|true"},       // a NUL inside the name
        {"CarUnlocked_%' OR 1=1 --", "text|true"}, // only this row, never all of them
        {"CarUnlocked", "integer|0"},
        {"carunlocked_Falcon", "integer|0"},
        {"MusicVolume", "integer|0"},
    };
    for (const auto& c : cases) {
        // The name is bound rather than pasted into the SQL, so quotes, a NUL or bytes that are
        // not UTF-8 reach the table unchanged.
        db.Exec("INSERT INTO ProfileSettings VALUES (?, 0)", {c.name});
    }
    // These rows follow the 15 listed ones, so they are found at indexes 15, 16 and 17 below.
    db.Exec("INSERT INTO ProfileSettings VALUES (NULL, 0), (7, 0), (2.5, 0)");

    EXPECT_EQ(UnlockProfile(path), TUnlockResult::urUnlocked);

    const auto rows = db.Rows("SELECT typeof(Value), Value FROM ProfileSettings ORDER BY rowid");
    // Stops the test on a wrong count, since the lines below index rows without a check: 15 listed
    // names and 3 extra ones make 18.
    ASSERT_EQ(rows.size(), std::size(cases) + 3);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(rows[i], cases[i].valueAfter) << '"' << cases[i].name << '"';
    }
    EXPECT_EQ(rows[std::size(cases)], "integer|0");     // NULL name
    EXPECT_EQ(rows[std::size(cases) + 1], "integer|0"); // integer name
    EXPECT_EQ(rows[std::size(cases) + 2], "integer|0"); // real name
    // The row in the other table has a progress name too, so it would show an update that reached
    // beyond ProfileSettings.
    EXPECT_EQ(db.Rows("SELECT Value FROM Other"), std::vector<std::string>{"false"});
}

TEST_F(UnlockProfileTest, UpdatesOncePerCollectedRowInReadOrder) {
    CreateProfile(path,
                  {"CarUnlocked_B", "Volume", "CarUnlocked_A", "CarUnlocked_B", "CarUnlocked_B"});
    // Every changed row leaves a line in the log, in the order the rows were changed.
    TRawDatabase(path).Exec(R"(
        CREATE TABLE Log (Name TEXT);
        CREATE TRIGGER Record AFTER UPDATE ON ProfileSettings
            BEGIN INSERT INTO Log VALUES (NEW.Name); END;
    )");

    EXPECT_EQ(UnlockProfile(path), TUnlockResult::urUnlocked);

    // B is collected three times and each of its updates sets all three of its rows.
    const std::string a = "CarUnlocked_A";
    const std::string b = "CarUnlocked_B";
    // The names collected are B, A, B, B, which gives 3 + 1 + 3 + 3 = 10 log lines. Collecting
    // each name once would leave only four: B, B, B, A. Volume is not collected and so never
    // appears.
    EXPECT_EQ(TRawDatabase(path).Rows("SELECT Name FROM Log ORDER BY rowid"),
              (std::vector<std::string>{b, b, b, a, b, b, b, b, b, b}));
    EXPECT_EQ(Settings(path),
              (std::vector<std::string>{"CarUnlocked_B|text|true", "Volume|text|false",
                                        "CarUnlocked_A|text|true", "CarUnlocked_B|text|true",
                                        "CarUnlocked_B|text|true"}));
}

TEST_F(UnlockProfileTest, SecondRunLeavesTheProfileAsTheFirstDid) {
    CreateProfile(path, {"MissionCompleted_1", "Volume", "StageEnabled_1"});
    ASSERT_EQ(UnlockProfile(path), TUnlockResult::urUnlocked);
    const auto afterFirst = Settings(path);

    EXPECT_EQ(UnlockProfile(path), TUnlockResult::urUnlocked);
    EXPECT_EQ(Settings(path), afterFirst);
    // Checked against a fixed text, because two runs that both did nothing would also leave equal
    // rows.
    EXPECT_EQ(afterFirst[0], "MissionCompleted_1|text|true");
}

TEST_F(UnlockProfileTest, ProfileWithoutProgressIsNotWritten) {
    // One profile has an empty table, the other only names that do not count as progress:
    // "CarUnlocked" lacks the underscore of its marker.
    for (const std::vector<std::string>& names :
         {std::vector<std::string>{}, std::vector<std::string>{"Volume", "CarUnlocked"}}) {
        std::filesystem::remove(path);
        CreateProfile(path, names);
        const std::string before = ReadFileBytes(path);
        EXPECT_EQ(UnlockProfile(path), TUnlockResult::urUnlocked);
        // Comparing bytes is stricter than comparing rows. Even an update that stored the same
        // values would change the change counter in SQLite's file header.
        EXPECT_EQ(ReadFileBytes(path), before);
    }
}

TEST_F(UnlockProfileTest, TableNameIsMatchedIgnoringCase) {
    TRawDatabase(path).Exec("CREATE TABLE PROFILESETTINGS (Name TEXT, Value TEXT);"
                            "INSERT INTO PROFILESETTINGS VALUES ('CareerCompleted', 'false')");
    EXPECT_EQ(UnlockProfile(path), TUnlockResult::urUnlocked);
    EXPECT_EQ(Settings(path), std::vector<std::string>{"CareerCompleted|text|true"});
}

TEST_F(UnlockProfileTest, FileWithoutTheSettingsTableIsLeftAlone) {
    // The table check asks sqlite_master for entries of type 'table', so a view or an index called
    // ProfileSettings does not count, although the name matches.
    const struct {
        const char* what;
        const char* schema; // nullptr: no file at all
    } cases[] = {
        {"other tables only", "CREATE TABLE Settings (Name, Value)"},
        {"a view of that name", "CREATE TABLE t (Name, Value);"
                                "CREATE VIEW ProfileSettings AS SELECT * FROM t"},
        {"an index of that name", "CREATE TABLE t (Name); CREATE INDEX ProfileSettings ON t(Name)"},
        {"an empty file", ""},
        {"no file", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(path);
        if (c.schema != nullptr) {
            TRawDatabase(path).Exec(c.schema);
        }
        // The empty file and the missing one both expect zero bytes afterwards, so not even a
        // database header may be written.
        const std::string before = c.schema != nullptr ? ReadFileBytes(path) : "";

        EXPECT_EQ(UnlockProfile(path), TUnlockResult::urNoSettingsTable);
        // A missing file is created empty by the engine's open, and stays.
        ASSERT_TRUE(std::filesystem::exists(path));
        EXPECT_EQ(ReadFileBytes(path), before);
    }
}

TEST_F(UnlockProfileTest, DatabaseFailuresRaiseTheirMessageAndWriteNothing) {
    const std::string missingFolder = dir.File("gone/profiles.db3");
    const struct {
        const char* what;
        std::function<void()> prepare;
        std::string target;
        // The first words tell which step failed. kErrorExecutingSql stands for a statement that
        // could not be prepared, such as one naming a missing column; kErrorExecutingStatement, in
        // later tests, for an update that failed while running; kCouldNotRetrieveData for a
        // failure while reading rows. A file that is no database still opens, because SQLite first
        // reads it when preparing the table check.
        std::string message;
    } cases[] = {
        {"folder missing", [] {}, missingFolder,
         std::string(kFailedToOpenDatabase) + " \"" + missingFolder +
             "\" : unable to open database file"},
        {"not a database", [&] { test::WriteFileBytes(path, std::string(4096, 'x')); }, path,
         std::string(kErrorExecutingSql) +
             ".\rError [26]: File opened that is not a database file.\r\"" + kTableCheck +
             "\": file is not a database"},
        {"no Name column",
         [&] { TRawDatabase(path).Exec("CREATE TABLE ProfileSettings (Key TEXT, Value TEXT)"); },
         path,
         std::string(kErrorExecutingSql) + ".\rError [1]: SQL error or missing database.\r\"" +
             kNameQuery + "\": no such column: Name"},
        {"no Value column",
         [&] {
             // The row needs a progress name, as otherwise the update with the missing column
             // would not be prepared and the unlock would succeed.
             TRawDatabase(path).Exec("CREATE TABLE ProfileSettings (Name TEXT, Setting TEXT);"
                                     "INSERT INTO ProfileSettings VALUES ('CarUnlocked_1', 'f')");
         },
         path,
         std::string(kErrorExecutingSql) + ".\rError [1]: SQL error or missing database.\r\"" +
             kUpdate + "\": no such column: Value"},
        {"settings page damaged",
         [&] {
             CreateProfile(path, {"CarUnlocked_1"});
             // Page 2 holds the table's rows; a page-type byte of 0 is never valid.
             std::string bytes = ReadFileBytes(path);
             // With pages of 4,096 bytes, page 2 begins at offset 4096, and its first byte is the
             // page type. Page 1 with the schema stays intact, so the table check and the
             // preparing of the name query still succeed and the failure comes only when rows are
             // read.
             bytes[4096] = '\0';
             test::WriteFileBytes(path, bytes);
         },
         path,
         std::string(kCouldNotRetrieveData) +
             ".\rError [11]: The database disk image is malformed.\r\"" + kNameQuery +
             "\": database disk image is malformed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(path);
        c.prepare();
        // Taken after prepare, so it describes what the unlock will meet. For the missing folder
        // it is false and has to stay false: the failed open may not create anything.
        const bool exists = std::filesystem::exists(c.target);
        const std::string before = exists ? ReadFileBytes(c.target) : "";

        EXPECT_EQ(RunUnlock(c.target).Text(), c.message);
        EXPECT_EQ(std::filesystem::exists(c.target), exists);
        if (exists) {
            EXPECT_EQ(ReadFileBytes(c.target), before);
        }
    }
}

TEST_F(UnlockProfileTest, TableWithoutValueColumnButNoProgressIsUnlocked) {
    // Counterpart of the "no Value column" case above: without a progress name the update is not
    // even prepared, so the missing column goes unnoticed.
    TRawDatabase(path).Exec("CREATE TABLE ProfileSettings (Name TEXT);"
                            "INSERT INTO ProfileSettings VALUES ('Volume')");
    EXPECT_EQ(UnlockProfile(path), TUnlockResult::urUnlocked);
}

TEST_F(UnlockProfileTest, FailedUpdateKeepsEarlierOnesAndStopsThere) {
    CreateProfile(path, {"CarUnlocked_A", "CarUnlocked_B", "CarUnlocked_C"});
    // ABORT undoes only the statement that fired the trigger. A was updated by an earlier
    // statement that had already committed, so it keeps "true"; B is undone and C is not reached.
    // One transaction around all updates would change this result.
    TRawDatabase(path).Exec("CREATE TRIGGER Refuse BEFORE UPDATE ON ProfileSettings "
                            "WHEN NEW.Name = 'CarUnlocked_B' "
                            "BEGIN SELECT RAISE(ABORT, 'refused'); END");

    EXPECT_EQ(RunUnlock(path).Text(), std::string(kErrorExecutingStatement) +
                                          ".\rError [19]: Abort due to contraint violation.\r\"" +
                                          kUpdate + "\": refused");
    EXPECT_EQ(Settings(path),
              (std::vector<std::string>{"CarUnlocked_A|text|true", "CarUnlocked_B|text|false",
                                        "CarUnlocked_C|text|false"}));
}

TEST_F(UnlockProfileTest, LockHeldByTheGameFailsAtOnceAndWritesNothing) {
    const struct {
        const char* lock;
        std::string message;
    } cases[] = {
        // Reading is allowed next to a pending write, so the first update is what fails.
        {"BEGIN IMMEDIATE", std::string(kErrorExecutingStatement) +
                                ".\rError [5]: The database file is locked.\r\"" + kUpdate +
                                "\": database is locked"},
        // No reading at all: the schema cannot be loaded to prepare the table check.
        {"BEGIN EXCLUSIVE", std::string(kErrorExecutingSql) +
                                ".\rError [5]: The database file is locked.\r\"" + kTableCheck +
                                "\": database is locked"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lock);
        std::filesystem::remove(path);
        CreateProfile(path, {"CarUnlocked_A", "Volume"});
        const auto before = Settings(path);
        {
            // The open transaction of this connection holds the lock, so it has to live until the
            // unlock has returned. ROLLBACK then frees the file, and the block closes the
            // connection before the rows are read again.
            TRawDatabase game(path);
            game.Exec(c.lock);
            EXPECT_EQ(RunUnlock(path).Text(), c.message);
            game.Exec("ROLLBACK");
        }
        EXPECT_EQ(Settings(path), before);
        EXPECT_EQ(UnlockProfile(path), TUnlockResult::urUnlocked); // nothing left half-open
        EXPECT_EQ(Settings(path)[0], "CarUnlocked_A|text|true");
    }
}

// A trigger that never ends once the second name is updated: it counts an endless series.
const std::string kEndlessTrigger =
    "CREATE TRIGGER Spin AFTER UPDATE ON ProfileSettings WHEN NEW.Name = 'CarUnlocked_B' BEGIN "
    "SELECT count(*) FROM (WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) "
    "SELECT i FROM n); END";
const std::string kInterruptedUpdate = std::string(kErrorExecutingStatement) +
                                       ".\rError [9]: Operation terminated by "
                                       "sqlite3_interrupt().\r\"" +
                                       kUpdate + "\": interrupted";

// What a file built to hurt leaves behind, or an empty text: it must pass the engine's integrity
// check with no journal beside it, be at most the growth margin (1,000 pages of 4,096 bytes)
// larger than before, and hold "true" in exactly the rows given.
std::string CheckHostileAftermath(const std::string& path, std::uintmax_t sizeBefore,
                                  const std::vector<std::string>& trueRowids) {
    // Looked for before the database is opened below, because opening and reading it could roll
    // back a leftover journal and delete it, hiding what this check is for.
    for (const char* suffix : {"-journal", "-wal"}) {
        if (std::filesystem::exists(path + suffix)) {
            return std::string("left ") + suffix;
        }
    }
    const std::uintmax_t size = std::filesystem::file_size(path);
    if (size > sizeBefore + std::uintmax_t{1'000} * 4'096) {
        return "grew from " + std::to_string(sizeBefore) + " to " + std::to_string(size);
    }
    TRawDatabase db(path);
    if (db.Rows("PRAGMA integrity_check") != std::vector<std::string>{"ok"}) {
        return "fails the integrity check";
    }
    // Rows are named by rowid, since in some cases the Name column is huge or computed. An empty
    // list means that no row may hold "true".
    if (db.Rows("SELECT rowid FROM ProfileSettings WHERE Value = 'true' ORDER BY rowid") !=
        trueRowids) {
        return "not the rows expected hold true";
    }
    return {};
}

TEST_F(UnlockProfileTest, HostileProfileEndsInTheEnginesOwnReport) {
    const std::string nameQuery = "\"" + kNameQuery + "\": ";
    const std::string nameTooLong = std::string(kCouldNotRetrieveData) +
                                    ".\rError [18]: Too much data for one row of a table.\r" +
                                    nameQuery + "string or blob too big";
    // Names computed by the table itself, of twice as many bytes as the argument says.
    const auto computedNames = [](int rows, const char* halfLength) {
        // Name is a generated column, so the file stays small while reading is costly. hex writes
        // two characters per byte: "600000" gives 1,200,000 characters plus the 13 of
        // "CarUnlocked_1", which is too long for one value. "450000" gives about 900,000, which is
        // accepted singly, but 60 such rows come to some 54 million bytes and the query is
        // interrupted.
        return "CREATE TABLE ProfileSettings (Id INTEGER PRIMARY KEY, Value TEXT, Name TEXT AS "
               "('CarUnlocked_' || Id || hex(zeroblob(" +
               std::string(halfLength) +
               "))));"
               "INSERT INTO ProfileSettings (Value) SELECT 'false' FROM (WITH RECURSIVE "
               "n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n LIMIT " +
               std::to_string(rows) + ") SELECT i FROM n)";
    };
    // SQLite answers 0 when it was built without this option. The cases that need the module are
    // then passed over and the others still run.
    const bool fullText = sqlite3_compileoption_used("ENABLE_FTS5") != 0;
    const struct {
        const char* what;
        // Run on a profile of CarUnlocked_A, _B and _C, all "false"; or, when it creates the
        // settings table itself, on an empty file.
        std::string script;
        // The endless trigger uses up whatever limit it gets, so 100 ms keeps this test short.
        std::chrono::milliseconds timeLimit;
        // The disk-filling trigger tries to insert 20 blobs of 500,000 bytes, 10,000,000 in all,
        // against a growth margin of 1,000 * 4,096 = 4,096,000. It therefore has to end in
        // "database is full".
        std::string message;
        // Triggers are compiled together with the update that fires them. Those on the full-text
        // index are refused while the update is being prepared, before its WHEN condition is
        // tested, so not even row 1 changes. A trigger that fails while running leaves row 1
        // "true".
        std::vector<std::string> trueRowids; // the first update commits before a trigger fires
        bool needsFullText;
    } cases[] = {
        {"endless trigger", kEndlessTrigger, 100ms, kInterruptedUpdate, {"1"}, false},
        {"trigger filling the disk",
         "CREATE TABLE Junk (Data BLOB);"
         "CREATE TRIGGER Fill AFTER UPDATE ON ProfileSettings WHEN NEW.Name = 'CarUnlocked_B' "
         "BEGIN INSERT INTO Junk SELECT zeroblob(500000) FROM (WITH RECURSIVE n(i) AS "
         "(SELECT 1 UNION ALL SELECT i + 1 FROM n LIMIT 20) SELECT i FROM n); END",
         kStatementTimeLimit,
         std::string(kErrorExecutingStatement) +
             ".\rError [13]: Insertion failed because database is full.\r\"" + kUpdate +
             "\": database or disk is full",
         {"1"},
         false},
        {"trigger writing a full-text index's shadow table",
         "CREATE VIRTUAL TABLE Search USING fts5(Body);"
         "CREATE TRIGGER Shadow AFTER UPDATE ON ProfileSettings WHEN NEW.Name = 'CarUnlocked_B' "
         "BEGIN INSERT INTO Search_data VALUES (1000, x'00'); END",
         kStatementTimeLimit,
         std::string(kErrorExecutingSql) + ".\rError [1]: SQL error or missing database.\r\"" +
             kUpdate + "\": table Search_data may not be modified",
         {},
         true},
        {"trigger writing a full-text index",
         "CREATE VIRTUAL TABLE Search USING fts5(Body);"
         "CREATE TRIGGER Feed AFTER UPDATE ON ProfileSettings WHEN NEW.Name = 'CarUnlocked_B' "
         "BEGIN INSERT INTO Search VALUES (NEW.Name); END",
         kStatementTimeLimit,
         std::string(kErrorExecutingSql) + ".\rError [1]: SQL error or missing database.\r\"" +
             kUpdate + R"(": unsafe use of virtual table "Search")",
         {},
         true},
        {"one huge stored name",
         "CREATE TABLE ProfileSettings (Name TEXT, Value TEXT);"
         "INSERT INTO ProfileSettings VALUES ('CarUnlocked_' || printf('%.*c', 2000000, 'x'), "
         "'false')",
         kStatementTimeLimit,
         nameTooLong,
         {},
         false},
        {"a computed name past the length limit",
         computedNames(6, "600000"),
         kStatementTimeLimit,
         nameTooLong,
         {},
         false},
        {"many large computed names",
         computedNames(60, "450000"),
         kStatementTimeLimit,
         std::string(kCouldNotRetrieveData) +
             ".\rError [9]: Operation terminated by sqlite3_interrupt().\r" + nameQuery +
             "interrupted",
         {},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsFullText && !fullText) {
            continue; // without the module no schema can hold the index
        }
        test::RemoveDatabase(path);
        // A script that makes its own settings table has to begin with exactly this text.
        // Otherwise CreateProfile runs first and the script's CREATE TABLE meets an existing
        // table.
        if (!c.script.starts_with("CREATE TABLE ProfileSettings")) {
            CreateProfile(path, {"CarUnlocked_A", "CarUnlocked_B", "CarUnlocked_C"});
        }
        TRawDatabase(path).Exec(c.script);
        // Measured after the script has run, so that only growth caused by the unlock counts.
        const std::uintmax_t sizeBefore = std::filesystem::file_size(path);

        EXPECT_EQ(RunUnlock(path, c.timeLimit).Text(), c.message);
        EXPECT_EQ(CheckHostileAftermath(path, sizeBefore, c.trueRowids), "");
    }
}

// The same endless trigger at the real time bound, which takes its seconds.
TEST_F(UnlockProfileTest, EndlessTriggerEndsAtTheRealTimeBound) {
    // A is updated and committed first, B's trigger then spins until the interrupt undoes its
    // update, and C is not reached. That leaves rowid 1 as the only "true".
    CreateProfile(path, {"CarUnlocked_A", "CarUnlocked_B", "CarUnlocked_C"});
    TRawDatabase(path).Exec(kEndlessTrigger);
    const std::uintmax_t sizeBefore = std::filesystem::file_size(path);

    EXPECT_EQ(RunUnlock(path).Text(), kInterruptedUpdate);
    EXPECT_EQ(CheckHostileAftermath(path, sizeBefore, {"1"}), "");
}

// The outcome when the system lets the file be written despite its protection.
const std::string kStillWritable = "file is still writable";

#ifdef _WIN32
bool OpensForWriting(const std::filesystem::path& file) {
    // OPEN_EXISTING neither creates nor truncates the file, so probing leaves its content alone.
    // Any failure to open counts as not writable.
    HANDLE handle = CreateFileW(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return false;
    }
    CloseHandle(handle);
    return true;
}

// Write-protects the file with its read-only attribute, which Windows enforces for every user,
// runs the unlock, and lifts the protection again so that the folder can be removed.
std::string UnlockWithoutWriteAccess(const std::string& path) {
    const std::filesystem::path file(path);
    if (SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY) == FALSE) {
        return "could not write-protect the file";
    }
    // The probe comes first, so the unlock runs only when the protection holds. The outcome is
    // kept in a variable so that the attribute can be lifted before returning.
    std::string outcome = OpensForWriting(file) ? kStillWritable : RunUnlock(path).Text();
    SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
    return outcome;
}
#else
// Write-protects the file and runs the unlock in a child that cannot write it even when the tests
// run as root: it gives up root for an unprivileged user id first.
std::string UnlockWithoutWriteAccess(const std::string& path) {
    // The folder must be reachable by the unprivileged child; the file is readable only.
    std::filesystem::permissions(std::filesystem::path(path).parent_path(),
                                 std::filesystem::perms(0755));
    chmod(path.c_str(), 0444);
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        return "pipe failed";
    }
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        std::string outcome;
        const uid_t nobody = 65534;
        // The group has to be changed before the user: once setuid has given up root, the process
        // may no longer call setgid for another group. Without root there is nothing to drop, and
        // the file mode already binds the user.
        if (geteuid() == 0 && (setgid(nobody) != 0 || setuid(nobody) != 0)) {
            outcome = "could not drop root";
        } else if (access(path.c_str(), W_OK) == 0) {
            outcome = kStillWritable;
        } else {
            outcome = RunUnlock(path).Text();
        }
        (void)!write(pipeEnds[1], outcome.data(), outcome.size());
        // The child is a copy of the whole test runner. _exit ends it without running destructors
        // or exit handlers, so it neither removes the parent's temporary folder nor goes on with
        // the remaining tests.
        _exit(0);
    }
    // The parent has to close its own copy of the write end, or read would never report the end of
    // the data and the loop below would hang.
    close(pipeEnds[1]);
    std::string outcome;
    char buffer[512];
    ssize_t got = 0;
    // A text may arrive in several pieces, and read returns 0 once the child has ended. Reading
    // comes before waitpid because a child blocked on a full pipe would never exit.
    while ((got = read(pipeEnds[0], buffer, sizeof buffer)) > 0) {
        outcome.append(buffer, static_cast<std::size_t>(got));
    }
    close(pipeEnds[0]);
    int status = 0;
    // Collects the ended child so that no zombie process stays behind. The status is not looked
    // at: a child that died early leaves an empty or cut-off text, which fails the comparison in
    // the test.
    waitpid(child, &status, 0);
    return outcome;
}
#endif

TEST_F(UnlockProfileTest, WriteProtectedFileIsReadButNeverWritten) {
    // With a progress name the read succeeds and the first update fails. With only "Volume" no
    // update is tried, so the same protection does no harm and the unlock reports success.
    const struct {
        std::vector<std::string> names;
        std::string outcome;
    } cases[] = {
        {{"CarUnlocked_A", "Volume"},
         std::string(kErrorExecutingStatement) +
             ".\rError [8]: Attempt to write a readonly database.\r\"" + kUpdate +
             "\": attempt to write a readonly database"},
        {{"Volume"}, "urUnlocked"},
    };
    for (const auto& c : cases) {
        // Outside Windows the file of the previous case is still read-only here. Removing it works
        // all the same, as that takes write access to the folder, not to the file.
        std::filesystem::remove(path);
        CreateProfile(path, c.names);
        const std::string before = ReadFileBytes(path);

        const std::string outcome = UnlockWithoutWriteAccess(path);
#ifdef _WIN32
        // Wine maps the attribute to the file's Unix mode, which does not hold for root.
        if (outcome == kStillWritable) {
            GTEST_SKIP() << "this system does not enforce the read-only attribute";
        }
#endif
        EXPECT_EQ(outcome, c.outcome);
        EXPECT_EQ(ReadFileBytes(path), before);
    }
}

} // namespace
} // namespace quendrill
