// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#pragma once

#include <string>
#include <vector>

namespace quendrill::test {

class TTempDir;

// A generated profile kept aside, its bytes and rows, for tests that cut an unlock short again
// and again: each try starts from the original, put back at Path() (profiles.db3 in the folder).
class TOriginalProfile {
public:
    TOriginalProfile(const TTempDir& dir, int settings);

    const std::string& Path() const { return path_; }
    // The original's rows, as ProfileRows gives them.
    const std::vector<std::string>& Rows() const { return rows_; }

    // Makes Path() the original again, with nothing of an earlier try beside it.
    void Restore() const;
    // Writes the original's bytes over Path() in place: it stays the same file, for a process
    // that holds it open.
    void RestoreInPlace() const;

private:
    std::string path_;
    std::string bytes_;
    std::vector<std::string> rows_;
};

} // namespace quendrill::test
