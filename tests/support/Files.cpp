// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#include "support/Files.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace quendrill::test {

// Reads and writes whole files as raw bytes, and clears away a database together with its side
// files; a replacement removes the old set before it writes the new bytes.
std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFileBytes(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // One check after the write covers a failed open too, since a stream that did not open stays
    // in its failed state.
    if (!out) {
        throw std::runtime_error("cannot write " + path);
    }
}

void RemoveJournals(const std::string& path) {
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        // Removing a file that is not there is no error, so the usual case of no journal passes
        // quietly.
        std::filesystem::remove(path + suffix);
    }
}

void RemoveDatabase(const std::string& path) {
    std::filesystem::remove(path);
    RemoveJournals(path);
}

void ReplaceDatabase(const std::string& path, std::string_view bytes) {
    RemoveDatabase(path);
    WriteFileBytes(path, bytes);
}

} // namespace quendrill::test
