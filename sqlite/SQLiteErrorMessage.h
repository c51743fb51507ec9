#pragma once

#include <string>
#include <string_view>

namespace quendrill {

// The wording for one of the engine's primary result codes.
std::string SQLiteErrorText(int code);

// A failure message: the first line, then (unless the code is 0) the code, its wording, the
// failing statement and the engine's own message, separated by bare carriage returns.
std::string SQLiteErrorMessage(std::string_view firstLine, int code, std::string_view sql,
                               std::string_view engineMessage);

} // namespace quendrill
