#pragma once

#include <string>
#include <vector>

namespace quendrill::test {

// Writes a profile as the game might: `settings` rows in ProfileSettings, a third of them
// progress settings with assorted old values, the rest options and statistics, an index on Name
// and a second table the unlock must never touch.
void WriteGeneratedProfile(const std::string& path, int settings);

// Every row of the profile, as "table|rowid|Name|typeof(Value)|Value", in a stable order.
std::vector<std::string> ProfileRows(const std::string& path);

// What is wrong with the profile at path after an unlock of `before` was cut short, or an empty
// text: the file must pass the engine's integrity check, and every row must be as before except
// progress settings, which may hold "true" instead.
std::string CheckInterruptedUnlock(const std::string& path, const std::vector<std::string>& before);

// Removes the file and any journal, WAL or shared-memory file beside it.
void RemoveDatabase(const std::string& path);

} // namespace quendrill::test
