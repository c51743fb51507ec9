// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace quendrill::test {

// What a generated profile holds besides its settings. The defaults make the profile of a game
// some way in, as the reliability tests want it; the benchmark's profiles, which its published
// figures were measured on, switch the extras off.
struct TProfileShape {
    int settings = 0;
    // An index on Name, so that each update finds its rows without a scan.
    bool indexed = true;
    // Progress settings hold assorted old values (NULL, "false", "0", "no", "") instead of
    // "false" alone.
    bool assortedValues = true;
    // A second table, Profiles, that the unlock must never touch.
    bool otherTable = true;
};

struct TProfileFacts {
    int settings = 0;
    int progressSettings = 0;
    std::size_t nameBytes = 0; // the whole Name column
};

// Writes a new profile: every third setting a progress setting with a name of the length a game
// gives it, its family turning with each, the rest the options and statistics around them, some
// of them close to a marker. The same shape gives the same file, byte for byte.
TProfileFacts WriteGeneratedProfile(const std::string& path, const TProfileShape& shape);

// Every row of a profile written with the other table, as "table|rowid|Name|typeof(Value)|Value"
// and "Profiles|Id|Title", in a stable order.
std::vector<std::string> ProfileRows(const std::string& path);

// What is wrong with the profile at path after an unlock of `before` was cut short, or an empty
// text: the file must pass the engine's integrity check, and every row must be as before except
// progress settings, which may hold "true" instead.
std::string CheckInterruptedUnlock(const std::string& path, const std::vector<std::string>& before);

} // namespace quendrill::test
