// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#pragma once

#include <string>
#include <string_view>

namespace quendrill {

// Windows speaks UTF-16; the core and SQLite take UTF-8. Text that is not valid in its encoding
// is not refused: each bad unit becomes U+FFFD, so an error message is still shown whole.
std::string Utf8FromWide(std::wstring_view text);
std::wstring WideFromUtf8(std::string_view text);

} // namespace quendrill
