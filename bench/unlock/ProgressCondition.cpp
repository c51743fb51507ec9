// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#include "bench/unlock/ProgressCondition.h"

#include "profile/ProgressMarkers.h"

#include <sqlite3.h>

namespace quendrill::bench {

std::string ProgressCondition() {
    // instr compares bytes case-sensitively, as the program's own marker test does; LIKE would
    // ignore case and treat "_" as a wildcard.
    std::string condition = "(";
    for (std::size_t i = 0; i < kProgressMarkers.size(); ++i) {
        condition += i == 0 ? "" : " OR ";
        condition += "instr(Name, ?" + std::to_string(i + 1) + ") > 0";
    }
    return condition + ")";
}

void BindProgressMarkers(sqlite3_stmt* statement) {
    int index = 0;
    for (const std::string_view marker : kProgressMarkers) {
        sqlite3_bind_text(statement, ++index, marker.data(), static_cast<int>(marker.size()),
                          SQLITE_STATIC);
    }
}

} // namespace quendrill::bench
