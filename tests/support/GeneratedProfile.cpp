// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#include "support/GeneratedProfile.h"

#include "profile/ProgressMarkers.h"
#include "support/TRawDatabase.h"

#include <sqlite3.h>

#include <array>
#include <cstdio>
#include <optional>
#include <string_view>

namespace quendrill::test {

namespace {

// Builds a profile whose names and values follow from the row number alone, and judges such a
// profile after an unlock was interrupted. Writing takes a name and an old value for each row and
// inserts them all in one transaction. For the check, the caller takes ProfileRows before the
// unlock and hands that list to CheckInterruptedUnlock, which reads the same list again and
// compares the two row by row.
constexpr std::array<std::string_view, 12> kRegions = {
    "Finland", "Sweden",  "Monaco", "Kenya",     "Argentina", "Wales",
    "Germany", "Corsica", "Japan",  "Australia", "Portugal",  "Greece",
};
constexpr std::array<std::string_view, 8> kCars = {
    "Lancia_Delta_HF_Integrale", "Subaru_Impreza_WRC",    "Ford_Escort_RS_Cosworth",
    "Peugeot_205_T16",           "Audi_Quattro_S1",       "Toyota_Celica_GT4",
    "Mitsubishi_Lancer_Evo6",    "Citroen_Xsara_Kit_Car",
};
// What a game may have written for progress not yet made; NULL is the fifth.
constexpr std::array<const char*, 4> kOldValues = {"false", "0", "no", ""};

std::string Numbered(const std::string& name, int row) {
    // Every name is unique, as the game's keys are.
    std::array<char, 16> digits{};
    // Pads to five digits, so row 42 gives "_00042". A larger number only makes the suffix longer,
    // and the 16 bytes hold any 32-bit int.
    std::snprintf(digits.data(), digits.size(), "_%05d", row);
    return name + digits.data();
}

// Row by row: every third a progress setting, its family turning with each, so the families
// and the other settings are interleaved in the table's natural order.
std::string SettingName(int row) {
    // The parts change at different rates, so their combinations vary. Row 39 takes region 13 % 12
    // = 1, Sweden, car 39 / 7 = 5, Toyota_Celica_GT4, and stage 10 + 5 = 15; its family is 13 % 5
    // = 3, so the name is "CarUnlocked_Toyota_Celica_GT4_00039".
    const auto region = std::string(kRegions[static_cast<std::size_t>(row / 3) % kRegions.size()]);
    const auto car = std::string(kCars[static_cast<std::size_t>(row / 7) % kCars.size()]);
    const std::string stage = std::to_string(10 + row % 17);
    if (row % 3 == 0) {
        // Divided by 3 first, because only multiples of 3 get here: rows 0, 3, 6, 9 and 12 go
        // through the five families and row 15 starts again.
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
    // The remainder is taken of the row itself, and a multiple of 4 falls to the default: row 4 is
    // an option, row 7 is "Stats_CarUnlockedCount_Monaco_00007".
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

// The value a row starts with, or none for NULL.
std::optional<std::string> OldValue(int row, bool progress, bool assorted) {
    if (!progress) {
        return std::to_string(row % 101);
    }
    if (!assorted) {
        return "false";
    }
    // Tested before the list is used, so NULL wins: row 21 is NULL, while rows 3, 6, 9 and 12 get
    // "", "no", "0" and "false".
    if (row % 7 == 0) {
        return std::nullopt;
    }
    return kOldValues[static_cast<std::size_t>(row) % kOldValues.size()];
}

} // namespace

TProfileFacts WriteGeneratedProfile(const std::string& path, const TProfileShape& shape) {
    TRawDatabase db(path);
    // The script ends with BEGIN, so the inserts below share one transaction instead of committing
    // one by one.
    db.Exec(std::string("CREATE TABLE ProfileSettings (Name TEXT, Value TEXT);") +
            (shape.otherTable ? "CREATE TABLE Profiles (Id INTEGER PRIMARY KEY, Title TEXT);"
                                "INSERT INTO Profiles (Title) VALUES ('Player One'), ('Guest');"
                              : "") +
            " BEGIN");
    // Declared after db and so destroyed before it: a statement must be gone before its connection
    // closes.
    const TRawStatement insert =
        db.Prepare("INSERT INTO ProfileSettings (Name, Value) VALUES (?, ?)");
    TProfileFacts facts{shape.settings, 0, 0};
    for (int row = 0; row < shape.settings; ++row) {
        const std::string name = SettingName(row);
        // Counted with the program's own test of a name rather than by row % 3, so the facts agree
        // with what an unlock selects.
        const bool progress = IsProgressSetting(name);
        facts.progressSettings += progress ? 1 : 0;
        facts.nameBytes += name.size();
        sqlite3_bind_text(insert.get(), 1, name.c_str(), static_cast<int>(name.size()),
                          SQLITE_TRANSIENT);
        if (const auto value = OldValue(row, progress, shape.assortedValues)) {
            // SQLITE_TRANSIENT makes SQLite take a copy, which is needed because value is
            // destroyed at the end of this if statement, before the step reads it.
            sqlite3_bind_text(insert.get(), 2, value->c_str(), static_cast<int>(value->size()),
                              SQLITE_TRANSIENT);
        } else {
            sqlite3_bind_null(insert.get(), 2);
        }
        if (sqlite3_step(insert.get()) != SQLITE_DONE) {
            db.Fail("insert into " + path);
        }
        // A statement must be reset before it can be bound again. The reset keeps the old
        // bindings, but both parameters are set on each pass, so none carries over.
        sqlite3_reset(insert.get());
    }
    db.Exec("COMMIT");
    if (shape.indexed) {
        db.Exec("CREATE INDEX ProfileSettingsByName ON ProfileSettings (Name)");
    }
    return facts;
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
    // Equal sizes also make after[i] valid for each i in the loop below.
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
        // A changed row is accepted only if it is in ProfileSettings, has a progress name and now
        // holds exactly the text "true".
        if (row.rfind("ProfileSettings|", 0) != 0 || !IsProgressSetting(name) ||
            after[i] != row + "|text|true") {
            return "row changed: " + before[i] + " -> " + after[i];
        }
    }
    return {};
}

} // namespace quendrill::test
