// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#include "sqlite/TSQLiteTable.h"

#include <stdexcept>

namespace quendrill {

// Serves a flat list of fields as rows: the row count is the whole rows that fit, zero without
// columns.
TSQLiteTable::TSQLiteTable(int columnCount, std::vector<std::string> fields)
    : columnCount_(columnCount),
      rowCount_(columnCount > 0 ? static_cast<int>(fields.size()) / columnCount : 0),
      fields_(std::move(fields)) {}

const std::string& TSQLiteTable::FieldAsString(int column) const {
    // Next() moves the cursor unchecked, so running past the last row is caught here.
    if (column < 0 || column >= columnCount_ || row_ >= rowCount_) {
        throw std::out_of_range("TSQLiteTable: no field at this row and column");
    }
    // With 3 columns, row 2 and column 1 give index 7.
    return fields_[static_cast<std::size_t>(row_) * static_cast<std::size_t>(columnCount_) +
                   static_cast<std::size_t>(column)];
}

} // namespace quendrill
