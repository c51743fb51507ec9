#include "support/GeneratedProfile.h"

#include "profile/ProgressMarkers.h"
#include "support/TRawDatabase.h"

#include <array>
#include <filesystem>

namespace quendrill::test {

void WriteGeneratedProfile(const std::string& path, int settings) {
    static constexpr std::array<const char*, 6> kProgress = {
        "Career.MissionCompleted_", "World.StageEnabled_",   "CareerCompleted",
        "Garage.CarUnlocked_",      "Map.LocationUnlocked_", "Bonus.CareerCompletedHard_"};
    static constexpr std::array<const char*, 4> kOther = {"Options.MusicVolume_", "Controls.Key_",
                                                          "Stats.Distance_", "Garage.CarColour_"};
    static constexpr std::array<const char*, 4> kOldValues = {"false", "0", "no", ""};

    TRawDatabase db(path);
    db.Exec("CREATE TABLE ProfileSettings (Name TEXT NOT NULL, Value TEXT);"
            "CREATE INDEX ProfileSettingsName ON ProfileSettings (Name);"
            "CREATE TABLE Profiles (Id INTEGER PRIMARY KEY, Title TEXT);"
            "INSERT INTO Profiles (Title) VALUES ('Player One'), ('Guest');"
            "BEGIN");
    for (int i = 0; i < settings; ++i) {
        const auto n = static_cast<std::size_t>(i);
        const bool progress = i % 3 == 0;
        const std::string name =
            (progress ? kProgress[n / 3 % kProgress.size()] : kOther[n % kOther.size()]) +
            std::to_string(i);
        if (progress && i % 7 == 0) {
            db.Exec("INSERT INTO ProfileSettings VALUES (?, NULL)", {name});
        } else {
            db.Exec("INSERT INTO ProfileSettings VALUES (?, ?)",
                    {name, progress ? kOldValues[n % kOldValues.size()] : std::to_string(i * 7)});
        }
    }
    db.Exec("COMMIT");
}

std::vector<std::string> ProfileRows(const std::string& path) {
    TRawDatabase db(path);
    std::vector<std::string> rows =
        db.Rows("SELECT 'ProfileSettings', rowid, Name, typeof(Value), Value "
                "FROM ProfileSettings ORDER BY rowid");
    for (std::string& row : db.Rows("SELECT 'Profiles', Id, Title FROM Profiles ORDER BY Id")) {
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string CheckInterruptedUnlock(const std::string& path,
                                   const std::vector<std::string>& before) {
    TRawDatabase db(path);
    if (const auto check = db.Rows("PRAGMA integrity_check");
        check != std::vector<std::string>{"ok"}) {
        return "integrity check: " + (check.empty() ? std::string("no answer") : check.front());
    }
    const std::vector<std::string> after = ProfileRows(path);
    if (after.size() != before.size()) {
        return "row count changed from " + std::to_string(before.size()) + " to " +
               std::to_string(after.size());
    }
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (after[i] == before[i]) {
            continue;
        }
        // "ProfileSettings|rowid|Name|type|value": the part before the type names the row.
        const std::size_t typeStart = before[i].rfind('|', before[i].rfind('|') - 1);
        const std::string row = before[i].substr(0, typeStart);
        const std::string name = row.substr(row.find('|', row.find('|') + 1) + 1);
        if (row.rfind("ProfileSettings|", 0) != 0 || !IsProgressSetting(name) ||
            after[i] != row + "|text|true") {
            return "row changed: " + before[i] + " -> " + after[i];
        }
    }
    return {};
}

void RemoveDatabase(const std::string& path) {
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
        std::filesystem::remove(path + suffix);
    }
}

} // namespace quendrill::test
