// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#pragma once

#include <string>
#include <string_view>

namespace quendrill {

// The standard error report's text: the message, with a final "." added unless it is empty or
// already ends in "." or a character coded below it (such as "!" or ")").
std::string ErrorReportText(std::string message);

// The application's title, taken from the program file's path: the folder dropped, the name
// cut at its first ".", every character after the first in lower case.
std::string ApplicationTitle(std::string_view programPath);

} // namespace quendrill
