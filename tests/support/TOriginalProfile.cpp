// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#include "support/TOriginalProfile.h"

#include "support/Files.h"
#include "support/GeneratedProfile.h"
#include "support/TTempDir.h"

namespace quendrill::test {

// Writes the generated profile once, to original.db3, and keeps its bytes and rows in memory; the
// constructor leaves Path() unwritten, so one of the two restores has to run before a test opens
// it.
TOriginalProfile::TOriginalProfile(const TTempDir& dir, int settings)
    : path_(dir.File("profiles.db3")) {
    const std::string original = dir.File("original.db3");
    WriteGeneratedProfile(original, {.settings = settings});
    bytes_ = ReadFileBytes(original);
    rows_ = ProfileRows(original);
}

void TOriginalProfile::Restore() const {
    ReplaceDatabase(path_, bytes_);
}

void TOriginalProfile::RestoreInPlace() const {
    WriteFileBytes(path_, bytes_);
}

} // namespace quendrill::test
