// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#pragma once

#include <string>
#include <string_view>

namespace quendrill {

// The first line of every failure the layer raises, as users see it.
inline constexpr std::string_view kErrorExecutingSql = "Error executing SQL";
inline constexpr std::string_view kErrorExecutingStatement = "Error executing SQL statement";
inline constexpr std::string_view kCouldNotPrepareStatement = "Could not prepare SQL statement";
inline constexpr std::string_view kCouldNotRetrieveData = "Could not retrieve data";
// Followed by the quoted path and the engine's reason: Failed to open database "PATH" : REASON
inline constexpr std::string_view kFailedToOpenDatabase = "Failed to open database";

// The wording for one of the engine's primary result codes.
std::string SQLiteErrorText(int code);

// A failure message: the first line, then (unless the code is 0) the code, its wording, the
// failing statement and the engine's own message, separated by bare carriage returns.
std::string SQLiteErrorMessage(std::string_view firstLine, int code, std::string_view sql,
                               std::string_view engineMessage);

} // namespace quendrill
