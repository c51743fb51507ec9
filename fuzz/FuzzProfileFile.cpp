// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

// Fuzzes the unlock with whole database files: the input is written as profiles.db3 and
// unlocked. A database error is a normal outcome; anything else (a crash, a leak, a sanitizer
// report, another exception, a hang) is a finding.
#include "fuzz/TFuzzProfile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // libFuzzer gives no context to its callback: one file place for the whole process.
    static const quendrill::fuzz::TFuzzProfile profile;
    profile.Write(data, size);
    profile.Unlock();
    return 0;
}
