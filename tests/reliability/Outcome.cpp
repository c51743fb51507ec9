/*
 * Turns an unlock's result or its SQLite exception into a value to compare, and judges by wording
 * whether a failure message is a designed one.
 */
#include "reliability/Outcome.h"

#include "sqlite/ESQLiteException.h"

#include <array>

namespace quendrill::test {

TOutcome RunUnlock(const std::string& path) {
    try {
        return {false, UnlockProfile(path), {}};
    } catch (const ESQLiteException& e) {
        // The result means nothing here, so look at raised first.
        return {true, TUnlockResult::urUnlocked, e.what()};
    }
}

bool IsDesignedFailure(std::string_view message) {
    if (message.starts_with("Failed to open database \"")) {
        return message.find("\" : ") != std::string_view::npos;
    }
    if (message == "Could not prepare SQL statement") {
        return true;
    }
    // The longer text precedes its own prefix: otherwise "Error executing SQL" would match first,
    // leaving " statement", which is refused.
    static constexpr std::array<std::string_view, 3> kWithDetail = {
        "Error executing SQL statement", "Error executing SQL", "Could not retrieve data"};
    for (const std::string_view firstLine : kWithDetail) {
        if (message.starts_with(firstLine)) {
            const std::string_view rest = message.substr(firstLine.size());
            return rest.empty() || rest.starts_with(".\rError [");
        }
    }
    return false;
}

} // namespace quendrill::test
