// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#pragma once

#include <string>
#include <string_view>

namespace quendrill::test {

// A file's bytes, exactly; a file that cannot be read or written throws std::runtime_error.
std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, std::string_view bytes);

// Removes any journal, WAL or shared-memory file beside a database file, which the next open
// would otherwise play back or read.
void RemoveJournals(const std::string& path);

// Removes the database file and its journals.
void RemoveDatabase(const std::string& path);

// Makes path a database file of exactly these bytes, with nothing of an earlier one beside it
// that the next open would play back.
void ReplaceDatabase(const std::string& path, std::string_view bytes);

} // namespace quendrill::test
