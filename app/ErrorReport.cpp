// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#include "app/ErrorReport.h"

namespace quendrill {

std::string ErrorReportText(std::string message) {
    // Compared as bytes: every byte of a UTF-8 sequence beyond ASCII is above '.', as is the
    // character it belongs to.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') {
        message += '.';
    }
    return message;
}

std::string ApplicationTitle(std::string_view programPath) {
    const std::size_t folderEnd = programPath.find_last_of("/\\");
    std::string_view name =
        folderEnd == std::string_view::npos ? programPath : programPath.substr(folderEnd + 1);
    name = name.substr(0, name.find('.'));

    std::string title(name);
    for (std::size_t i = 1; i < title.size(); ++i) {
        if (title[i] >= 'A' && title[i] <= 'Z') {
            title[i] = static_cast<char>(title[i] - 'A' + 'a');
        }
    }
    return title;
}

} // namespace quendrill
