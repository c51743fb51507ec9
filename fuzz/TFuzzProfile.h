// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#pragma once

#include "support/TTempDir.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace quendrill::fuzz {

// The profiles.db3 the fuzz targets work on, in a private temporary folder that goes with it.
class TFuzzProfile {
public:
    // Makes the file hold exactly these bytes, with no journal or WAL beside it.
    void Write(const std::uint8_t* data, std::size_t size) const;

    // Builds a fresh database by running the input as an SQL script, boxed in: it cannot
    // attach or write other files, and runs a bounded number of steps.
    void Build(const std::uint8_t* data, std::size_t size) const;

    // Runs the unlock; a database error is an expected outcome and is dropped.
    void Unlock() const;

private:
    test::TTempDir folder_;
    std::string path_ = folder_.File("profiles.db3");
};

} // namespace quendrill::fuzz
