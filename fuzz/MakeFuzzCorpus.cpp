// Writes the fuzz targets' seeds: database files for FuzzProfileFile and the SQL scripts that
// built them for FuzzProfileScript. Usage: MakeFuzzCorpus FILE_DIR SCRIPT_DIR
#include <sqlite3.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct TSeed {
    const char* name;
    std::string script;
};

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Runs script on a new database and returns the file it leaves, checkpointed.
std::string BuildDatabase(const fs::path& folder, const std::string& script) {
    const fs::path path = folder / "seed.db3";
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
        fs::remove(path.string() + suffix);
    }
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    char* error = nullptr;
    if (sqlite3_exec(db, script.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "seed script failed: %s\n", error);
        sqlite3_free(error);
    }
    sqlite3_close(db);
    return ReadBytes(path);
}

std::string Profile(int settings) {
    std::string script = "CREATE TABLE ProfileSettings (Name TEXT, Value TEXT);";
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

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FILE_DIR SCRIPT_DIR\n", argv[0]);
        return 2;
    }
    const fs::path files = argv[1];
    const fs::path scripts = argv[2];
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
        WriteBytes(scripts / (std::string(seed.name) + ".sql"), seed.script);
        const std::string database = BuildDatabase(work, seed.script);
        WriteBytes(files / (std::string(seed.name) + ".db3"), database);
        if (std::string(seed.name) == "profile" || std::string(seed.name) == "profile-large") {
            // Damaged copies: cut short, and with one byte flipped in the header and in a page.
            WriteBytes(files / (std::string(seed.name) + "-truncated.db3"),
                       database.substr(0, database.size() / 2 + 100));
            for (const std::size_t at : {std::size_t{18}, std::size_t{28}, database.size() - 60}) {
                std::string flipped = database;
                flipped[at] = static_cast<char>(flipped[at] ^ 0x5a);
                WriteBytes(files / (std::string(seed.name) + "-flip" + std::to_string(at) + ".db3"),
                           flipped);
            }
        }
    }
    fs::remove_all(work);
    WriteBytes(files / "empty.db3", "");
    return 0;
}
