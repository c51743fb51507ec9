// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#include "support/SmallProfile.h"

#include "support/TRawDatabase.h"

namespace quendrill::test {

// Writes small ProfileSettings tables through a raw connection, one with fixed rows and one with
// as many rows as asked for.
void WriteSmallProfile(const std::string& path) {
    TRawDatabase(path).Exec("CREATE TABLE ProfileSettings (Name TEXT, Value TEXT);"
                            "INSERT INTO ProfileSettings VALUES ('CarUnlocked_1', 'false'), "
                            "('Volume', '7')");
}

// The recursion starts at 1 and adds rows while i < count, so 3 gives 1, 2 and 3, and a count
// below 1 still gives one row.
void WriteProgressProfile(const std::string& path, int count) {
    TRawDatabase(path).Exec(
        "CREATE TABLE ProfileSettings (Name TEXT, Value TEXT);"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
        std::to_string(count) +
        ") INSERT INTO ProfileSettings SELECT 'CarUnlocked_' || i, 'false' FROM n");
}

} // namespace quendrill::test
