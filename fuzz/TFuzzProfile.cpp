// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#include "fuzz/TFuzzProfile.h"

#include "support/Files.h"
#include "support/Outcome.h"
#include "support/TRawDatabase.h"

#include <sqlite3.h>

#include <string_view>

namespace quendrill::fuzz {

namespace {

// Statements a script may not run: anything that reaches another file.
int Authorize(void* /*context*/, int action, const char* /*a*/, const char* /*b*/,
              const char* /*c*/, const char* /*d*/) {
    return action == SQLITE_ATTACH || action == SQLITE_DETACH ? SQLITE_DENY : SQLITE_OK;
}

// Ends scripts that would run for long, such as endless recursive queries.
int Interrupt(void* steps) {
    return ++*static_cast<int*>(steps) > 2000 ? 1 : 0;
}

std::string_view Bytes(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

} // namespace

void TFuzzProfile::Write(const std::uint8_t* data, std::size_t size) const {
    test::ReplaceDatabase(path_, Bytes(data, size));
}

void TFuzzProfile::Build(const std::uint8_t* data, std::size_t size) const {
    test::RemoveDatabase(path_);
    const test::TRawDatabase db(path_);
    sqlite3* raw = db.Handle();
    // VACUUM INTO attaches its target too, so no attachment at all is allowed.
    sqlite3_limit(raw, SQLITE_LIMIT_ATTACHED, 0);
    sqlite3_limit(raw, SQLITE_LIMIT_LENGTH, 100000);
    sqlite3_set_authorizer(raw, Authorize, nullptr);
    int steps = 0;
    sqlite3_progress_handler(raw, 100, Interrupt, &steps);
    const std::string script(Bytes(data, size));
    // A script that fails half-way still leaves a database worth unlocking.
    sqlite3_exec(raw, script.c_str(), nullptr, nullptr, nullptr);
}

void TFuzzProfile::Unlock() const {
    // A database error is the designed answer to a file the engine refuses.
    (void)test::RunUnlock(path_);
}

} // namespace quendrill::fuzz
