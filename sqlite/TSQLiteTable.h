// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#pragma once

#include <string>
#include <vector>

namespace quendrill {

// A query result held wholly in memory, read row by row through a cursor that starts on the
// first row. It owns no engine handle: the statement behind it is already finalized.
class TSQLiteTable {
public:
    TSQLiteTable(int columnCount, std::vector<std::string> fields);

    [[nodiscard]] int Count() const { return rowCount_; }
    [[nodiscard]] const std::string& FieldAsString(int column) const;
    void Next() { ++row_; }

private:
    int columnCount_;
    int rowCount_;
    int row_ = 0;
    std::vector<std::string> fields_; // row after row, columnCount_ fields each
};

} // namespace quendrill
