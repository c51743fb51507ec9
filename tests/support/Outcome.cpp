// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#include "support/Outcome.h"

#include "sqlite/ESQLiteException.h"
#include "sqlite/SQLiteErrorMessage.h"

#include <array>

namespace quendrill::test {

// Runs an unlock, turns its ending into one comparable text, and tells whether an error message
// has one of the expected forms. A database exception becomes an outcome with its message, while
// other exceptions pass through to the caller.
std::string TOutcome::Text() const {
    if (raised) {
        return message;
    }
    return result == TUnlockResult::urUnlocked ? "urUnlocked" : "urNoSettingsTable";
}

TOutcome RunUnlock(const std::string& path, std::chrono::milliseconds statementTimeLimit) {
    try {
        return {false, UnlockProfile(path, statementTimeLimit), {}};
    } catch (const ESQLiteException& e) {
        // The result here is only a filler: Text looks at raised first and returns the message.
        return {true, TUnlockResult::urUnlocked, e.what()};
    }
}

bool IsDesignedFailure(std::string_view message) {
    if (message.starts_with(kFailedToOpenDatabase)) {
        // An open failure must also carry the quoted path and a text after it; the first line
        // alone is not enough.
        return message.substr(kFailedToOpenDatabase.size()).starts_with(" \"") &&
               message.find("\" : ") != std::string_view::npos;
    }
    if (message == kCouldNotPrepareStatement) {
        return true;
    }
    // The longer of two lines that start alike comes first.
    static constexpr std::array<std::string_view, 3> kWithDetail = {
        kErrorExecutingStatement, kErrorExecutingSql, kCouldNotRetrieveData};
    for (const std::string_view firstLine : kWithDetail) {
        if (message.starts_with(firstLine)) {
            const std::string_view rest = message.substr(firstLine.size());
            // The first line that matches decides, so what follows it must be nothing or the start
            // of the engine's detail.
            return rest.empty() || rest.starts_with(".\rError [");
        }
    }
    return false;
}

} // namespace quendrill::test
