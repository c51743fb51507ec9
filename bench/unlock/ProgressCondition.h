// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#pragma once

#include <string>

struct sqlite3_stmt;

namespace quendrill::bench {

// The progress-marker test written in SQL, for the one-statement unlock and for checking a
// result: the markers are bound as parameters 1 to 5.
[[nodiscard]] std::string ProgressCondition();
void BindProgressMarkers(sqlite3_stmt* statement);

} // namespace quendrill::bench
