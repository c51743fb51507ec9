/*
 * Builds a SQLite profile whose rows follow from their row numbers alone, so the same count gives
 * the same names and values on each run. WriteProfile makes each name, lets IsProgressSetting
 * class it and returns the totals it counted on the way. After an unlock, IsUnlocked takes those
 * totals and compares them with what a query on the file finds, so the facts must come from the
 * same profile.
 */
#include "bench/unlock/GeneratedProfile.h"

#include "bench/unlock/ProgressCondition.h"
#include "bench/unlock/SQLiteHandles.h"
#include "profile/ProgressMarkers.h"

#include <sqlite3.h>

#include <array>
#include <cstdio>
#include <stdexcept>
#include <string_view>

namespace quendrill::bench {

namespace {

constexpr std::array<std::string_view, 12> kRegions = {
    "Finland", "Sweden",  "Monaco", "Kenya",     "Argentina", "Wales",
    "Germany", "Corsica", "Japan",  "Australia", "Portugal",  "Greece",
};
constexpr std::array<std::string_view, 8> kCars = {
    "Lancia_Delta_HF_Integrale", "Subaru_Impreza_WRC",    "Ford_Escort_RS_Cosworth",
    "Peugeot_205_T16",           "Audi_Quattro_S1",       "Toyota_Celica_GT4",
    "Mitsubishi_Lancer_Evo6",    "Citroen_Xsara_Kit_Car",
};

std::string Numbered(const std::string& name, int row) {
    // Every name is unique, as the game's keys are.
    std::array<char, 16> digits{};
    // Row 42 gives "_00042". The width is a minimum, so longer numbers are not cut, and 16 bytes
    // hold any non-negative int.
    std::snprintf(digits.data(), digits.size(), "_%05d", row);
    return name + digits.data();
}

// Row by row: every third a progress setting, its family turning with each, so the families
// and the other settings are interleaved in the table's natural order.
std::string SettingName(int row) {
    // The divisors differ, so region and car change at different paces: region moves on every 3
    // rows, car every 7. Stage stays within 10 to 26, always two digits.
    const auto region = std::string(kRegions[static_cast<std::size_t>(row / 3) % kRegions.size()]);
    const auto car = std::string(kCars[static_cast<std::size_t>(row / 7) % kCars.size()]);
    const std::string stage = std::to_string(10 + row % 17);
    if (row % 3 == 0) {
        // row / 3 grows by one from one progress row to the next. Row 21 gives 7, and 7 % 5 is
        // case 2: "CareerCompleted_Season14_Group_B_00021".
        switch ((row / 3) % 5) {
        case 0:
            return Numbered("MissionCompleted_" + region + "_Rally_Leg" + std::to_string(row % 4),
                            row);
        case 1:
            return Numbered("StageEnabled_" + region + "_SS" + stage, row);
        case 2:
            return Numbered("CareerCompleted_Season" + stage + "_Group_B", row);
        case 3:
            return Numbered("CarUnlocked_" + car, row);
        default:
            return Numbered("LocationUnlocked_" + region + "_Service_Park", row);
        }
    }
    // Reached only by rows not divisible by 3. Row 5 takes case 1 and becomes
    // "Stats_BestTime_Sweden_SS15_00005".
    switch (row % 4) {
    case 1:
        return Numbered("Stats_BestTime_" + region + "_SS" + stage, row);
    case 2:
        return Numbered("Setup_" + car + "_GearRatio", row);
    case 3:
        // Close to a marker but not one: the underscore is missing.
        return Numbered("Stats_CarUnlockedCount_" + region, row);
    default:
        return Numbered("Options_Controls_Binding_Handbrake", row);
    }
}

} // namespace

// The path must not hold a ProfileSettings table yet, or CREATE TABLE fails. All rows share one
// transaction, which spares a commit per row; a throw before COMMIT leaves the table empty.
TProfileFacts WriteProfile(const std::string& path, int settings, bool indexed) {
    const TConnection db = OpenConnection(path);
    ExecScript(db.get(), "CREATE TABLE ProfileSettings (Name TEXT, Value TEXT); BEGIN");
    const TStatement insert =
        PrepareStatement(db.get(), "INSERT INTO ProfileSettings (Name, Value) VALUES (?, ?)");
    TProfileFacts facts{settings, 0, 0};
    for (int row = 0; row < settings; ++row) {
        const std::string name = SettingName(row);
        const bool progress = IsProgressSetting(name);
        facts.progressSettings += progress ? 1 : 0;
        facts.nameBytes += name.size();
        // Other settings get the text of 0 to 100, so they can't be mistaken for "true" or
        // "false".
        const std::string value = progress ? "false" : std::to_string(row % 101);
        // SQLITE_TRANSIENT makes SQLite copy the text, since name and value die at the end of each
        // pass while the statement lives on.
        sqlite3_bind_text(insert.get(), 1, name.c_str(), static_cast<int>(name.size()),
                          SQLITE_TRANSIENT);
        sqlite3_bind_text(insert.get(), 2, value.c_str(), static_cast<int>(value.size()),
                          SQLITE_TRANSIENT);
        if (sqlite3_step(insert.get()) != SQLITE_DONE) {
            RaiseEngineError(db.get(), "insert into " + path);
        }
        sqlite3_reset(insert.get());
    }
    ExecScript(db.get(), "COMMIT");
    if (indexed) {
        ExecScript(db.get(), "CREATE INDEX ProfileSettingsByName ON ProfileSettings (Name)");
    }
    return facts;
}

bool IsUnlocked(const std::string& path, const TProfileFacts& facts) {
    // Only progress settings start as "false" and nothing else holds "true" before the unlock.
    const TConnection db = OpenConnection(path);
    // count covers every row holding "true", total only those that are progress settings. With 100
    // expected, 99 of them plus one other row give 100 and 99, which fails.
    const TStatement check = PrepareStatement(
        db.get(), "SELECT count(*), total(" + ProgressCondition() +
                      ") FROM ProfileSettings WHERE Value = 'true' AND typeof(Value) = 'text'");
    BindProgressMarkers(check.get());
    if (sqlite3_step(check.get()) != SQLITE_ROW) {
        RaiseEngineError(db.get(), "check " + path);
    }
    return sqlite3_column_int(check.get(), 0) == facts.progressSettings &&
           sqlite3_column_int(check.get(), 1) == facts.progressSettings;
}

} // namespace quendrill::bench
