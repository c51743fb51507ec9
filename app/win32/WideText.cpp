// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#include "app/win32/WideText.h"

#include "app/win32/LastError.h"

#include <windows.h>

#include <climits>
#include <stdexcept>

namespace quendrill {

namespace {

// The conversion calls count in int.
int CheckedLength(std::size_t length) {
    if (length > static_cast<std::size_t>(INT_MAX)) {
        throw std::length_error("text too long to convert");
    }
    return static_cast<int>(length);
}

} // namespace

// Converts in two passes: the first only measures, the second fills a string of exactly that size.
// For "é", 1 unit gives 2 bytes.
std::string Utf8FromWide(std::wstring_view text) {
    // The conversion calls fail on a length of 0, so empty text would otherwise raise an error.
    if (text.empty()) {
        return {};
    }
    const int length = CheckedLength(text.size());
    // With an explicit length the view needs no terminating null, and none is counted in the
    // result.
    const int bytes =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    if (bytes == 0) {
        RaiseLastError("WideCharToMultiByte");
    }
    std::string utf8(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), length, utf8.data(), bytes, nullptr, nullptr);
    return utf8;
}

std::wstring WideFromUtf8(std::string_view text) {
    if (text.empty()) {
        return {};
    }
    const int length = CheckedLength(text.size());
    // Without MB_ERR_INVALID_CHARS in the flags, malformed bytes are replaced rather than failing
    // the call.
    const int units = MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0);
    if (units == 0) {
        RaiseLastError("MultiByteToWideChar");
    }
    std::wstring wide(static_cast<std::size_t>(units), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), length, wide.data(), units);
    return wide;
}

} // namespace quendrill
