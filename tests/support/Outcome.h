// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#pragma once

#include "profile/UnlockProfile.h"

#include <chrono>
#include <string>
#include <string_view>

namespace quendrill::test {

// How one unlock ended: its result, or the message of the database error it raised.
struct TOutcome {
    bool raised = false;
    TUnlockResult result = TUnlockResult::urUnlocked;
    std::string message;

    // The message, or the result's name: one text to compare with a table's expectation.
    [[nodiscard]] std::string Text() const;
};

TOutcome RunUnlock(const std::string& path,
                   std::chrono::milliseconds statementTimeLimit = kStatementTimeLimit);

// Whether message is one the program is designed to give: one of its first lines, alone or
// followed by the engine's detail.
bool IsDesignedFailure(std::string_view message);

} // namespace quendrill::test
