// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

// Fuzzes the unlock with SQL scripts that build the profile, so that the inputs reach our own
// logic (markers, names, duplicates, triggers that fail) rather than stop in the file parser.
#include "fuzz/TFuzzProfile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // libFuzzer gives no context to its callback: one file place for the whole process.
    static const quendrill::fuzz::TFuzzProfile profile;
    profile.Build(data, size);
    profile.Unlock();
    return 0;
}
