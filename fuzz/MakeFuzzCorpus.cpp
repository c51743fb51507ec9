// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

// Writes the fuzz targets' seeds: database files for FuzzProfileFile and the SQL scripts that
// built them for FuzzProfileScript. Usage: MakeFuzzCorpus FILE_DIR SCRIPT_DIR
#include "support/Files.h"
#include "support/TRawDatabase.h"

#include <array>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using quendrill::test::ReadFileBytes;
using quendrill::test::WriteFileBytes;

// One entry of the seed list. The name is the stem of both output files, NAME.sql and NAME.db3, so
// two entries sharing a name would aim at the same files.
struct TSeed {
    const char* name;
    std::string script;
};

// Runs script on a new database and returns the file it leaves, checkpointed by the close.
std::string BuildDatabase(const fs::path& folder, const std::string& script) {
    const std::string path = (folder / "seed.db3").string();
    // Every seed is built at this one path. With the previous database still there, the next
    // script's CREATE TABLE ProfileSettings would fail on the existing table.
    quendrill::test::RemoveDatabase(path);
    // The connection is a temporary that closes at the semicolon. A named one would still be open
    // during the read below, when the WAL seed's rows could sit in the log beside the file.
    quendrill::test::TRawDatabase(path).Exec(script);
    return ReadFileBytes(path);
}

// Cycles through the six prefixes and appends the row number, which keeps the names distinct, as
// the unique index of profile-index needs. Profile(12) gives ten progress settings, plus
// MusicVolume_5 and MusicVolume_11, which hold no marker and which the unlock must leave alone.
std::string Profile(int settings) {
    std::string script = "CREATE TABLE ProfileSettings (Name TEXT, Value TEXT);";
    // The order matters: position 3 yields CarUnlocked_3, the name the trigger of trigger-refuses
    // waits for.
    static constexpr std::array<const char*, 6> kNames = {"MissionCompleted_", "StageEnabled_",
                                                          "CareerCompleted",   "CarUnlocked_",
                                                          "LocationUnlocked_", "MusicVolume_"};
    for (int i = 0; i < settings; ++i) {
        script += "INSERT INTO ProfileSettings VALUES ('" +
                  std::string(kNames[static_cast<std::size_t>(i) % kNames.size()]) +
                  std::to_string(i) + "', 'false');";
    }
    return script;
}

void WriteSeeds(const fs::path& files, const fs::path& scripts) {
    fs::create_directories(files);
    fs::create_directories(scripts);

    const std::vector<TSeed> seeds = {
        {"profile", Profile(12)},
        {"profile-large", Profile(300)},
        {"profile-wal", "PRAGMA journal_mode=WAL;" + Profile(12)},
        {"profile-utf16", "PRAGMA encoding='UTF-16le';" + Profile(12)},
        {"profile-small-pages", "PRAGMA page_size=512;" + Profile(60)},
        {"profile-index", Profile(30) + "CREATE UNIQUE INDEX n ON ProfileSettings (Name);"},
        {"profile-odd-names",
         "CREATE TABLE ProfileSettings (Name, Value);"
         "INSERT INTO ProfileSettings VALUES ('CarUnlocked_''q\"', 0), (NULL, 0), (7, 0),"
         "(x'436172556e6c6f636b65645f00ff', 0), ('LocationUnlocked_東京', 0),"
         "('CareerCompleted', 0), ('CareerCompleted', 1), (2.5, 0);"},
        {"view", "CREATE TABLE t (Name, Value); CREATE VIEW ProfileSettings AS SELECT * FROM t;"},
        {"no-table", "CREATE TABLE Other (x);"},
        {"no-name-column", "CREATE TABLE ProfileSettings (Key, Value);"},
        {"no-value-column",
         "CREATE TABLE ProfileSettings (Name); INSERT INTO ProfileSettings VALUES "
         "('StageEnabled_1');"},
        {"trigger-refuses",
         Profile(6) + "CREATE TRIGGER r BEFORE UPDATE ON ProfileSettings "
                      "WHEN NEW.Name = 'CarUnlocked_3' BEGIN SELECT RAISE(ABORT, 'no'); END;"},
        {"trigger-writes",
         Profile(6) + "CREATE TABLE Log (n); CREATE TRIGGER w AFTER UPDATE ON ProfileSettings "
                      "BEGIN INSERT INTO Log VALUES (NEW.Name); END;"},
        {"case-table", "CREATE TABLE PROFILESETTINGS (Name TEXT, Value TEXT);"
                       "INSERT INTO PROFILESETTINGS VALUES ('CareerCompleted', 'no');"},
    };

    const fs::path work = files / ".work";
    fs::create_directories(work);
    for (const TSeed& seed : seeds) {
        WriteFileBytes(scripts / (std::string(seed.name) + ".sql"), seed.script);
        const std::string database = BuildDatabase(work, seed.script);
        WriteFileBytes(files / (std::string(seed.name) + ".db3"), database);
        // Compared as std::string, since == on two const char* would compare addresses. The cut
        // keeps half the file plus 100 bytes: 8192 bytes become 4196.
        if (std::string(seed.name) == "profile" || std::string(seed.name) == "profile-large") {
            // Damaged copies: cut short, and with one byte flipped in the header and in a page.
            WriteFileBytes(files / (std::string(seed.name) + "-truncated.db3"),
                           database.substr(0, database.size() / 2 + 100));
            // Two offsets lie in SQLite's 100-byte header, the third 60 bytes before the end. That
            // subtraction is unsigned and relies on the file holding at least one page, 512 bytes
            // or more.
            for (const std::size_t at : {std::size_t{18}, std::size_t{28}, database.size() - 60}) {
                // A fresh copy for each offset, so that no file carries more than one damaged
                // byte.
                std::string flipped = database;
                // XOR with a nonzero value changes the byte whatever it held: 0x02 becomes 0x58.
                flipped[at] = static_cast<char>(flipped[at] ^ 0x5a);
                WriteFileBytes(files /
                                   (std::string(seed.name) + "-flip" + std::to_string(at) + ".db3"),
                               flipped);
            }
        }
    }
    fs::remove_all(work);
    // SQLite opens a zero-length file as an empty database, so the unlock ends at the missing
    // settings table.
    WriteFileBytes(files / "empty.db3", "");
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FILE_DIR SCRIPT_DIR\n", argv[0]);
        return 2;
    }
    try {
        // A seed script that fails is a mistake in the list above: the build stops on it.
        WriteSeeds(argv[1], argv[2]);
    } catch (const std::exception& e) {
        // Failures of the file system arrive here too; they exit with 1, wrong arguments with 2.
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
