#pragma once

#include <cstddef>
#include <string>

namespace quendrill::bench {

struct TProfileFacts {
    int settings = 0;
    int progressSettings = 0;
    std::size_t nameBytes = 0; // the whole Name column
};

// Writes a new profile of the given number of settings, one third of them progress settings
// with names of the length a game gives them, the rest the options and statistics around them.
// With indexed, the Name column carries an index, so each update finds its rows without a scan.
TProfileFacts WriteProfile(const std::string& path, int settings, bool indexed);

// Whether exactly the progress settings of a profile so written now hold "true".
[[nodiscard]] bool IsUnlocked(const std::string& path, const TProfileFacts& facts);

} // namespace quendrill::bench
