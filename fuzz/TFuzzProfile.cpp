#include "fuzz/TFuzzProfile.h"

#include "profile/UnlockProfile.h"
#include "sqlite/ESQLiteException.h"

#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>

namespace quendrill::fuzz {

namespace {

struct TCloser {
    void operator()(sqlite3* db) const noexcept { sqlite3_close_v2(db); }
};

// Statements a script may not run: anything that reaches another file.
int Authorize(void* /*context*/, int action, const char* /*a*/, const char* /*b*/,
              const char* /*c*/, const char* /*d*/) {
    return action == SQLITE_ATTACH || action == SQLITE_DETACH ? SQLITE_DENY : SQLITE_OK;
}

// Ends scripts that would run for long, such as endless recursive queries.
int Interrupt(void* steps) {
    return ++*static_cast<int*>(steps) > 2000 ? 1 : 0;
}

} // namespace

TFuzzProfile::TFuzzProfile() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quendrill-fuzz-XXXXXX");
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    folder_ = pattern;
    path_ = folder_ + "/profiles.db3";
}

TFuzzProfile::~TFuzzProfile() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

void TFuzzProfile::Clear() const {
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
        std::filesystem::remove(path_ + suffix);
    }
}

void TFuzzProfile::Write(const std::uint8_t* data, std::size_t size) const {
    Clear();
    std::ofstream out(path_, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

bool TFuzzProfile::Build(const std::uint8_t* data, std::size_t size) const {
    Clear();
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open(path_.c_str(), &raw);
    const std::unique_ptr<sqlite3, TCloser> db(raw);
    if (rc != SQLITE_OK) {
        return false;
    }
    // VACUUM INTO attaches its target too, so no attachment at all is allowed.
    sqlite3_limit(raw, SQLITE_LIMIT_ATTACHED, 0);
    sqlite3_limit(raw, SQLITE_LIMIT_LENGTH, 100000);
    sqlite3_set_authorizer(raw, Authorize, nullptr);
    int steps = 0;
    sqlite3_progress_handler(raw, 100, Interrupt, &steps);
    const std::string script(reinterpret_cast<const char*>(data), size);
    // A script that fails half-way still leaves a database worth unlocking.
    sqlite3_exec(raw, script.c_str(), nullptr, nullptr, nullptr);
    return true;
}

void TFuzzProfile::Unlock() const {
    try {
        (void)UnlockProfile(path_);
    } catch (const ESQLiteException&) {
        // The designed answer to a file the engine refuses.
    }
}

} // namespace quendrill::fuzz
