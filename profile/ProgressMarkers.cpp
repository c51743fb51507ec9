// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#include "profile/ProgressMarkers.h"

#include <algorithm>

namespace quendrill {

bool IsProgressSetting(std::string_view name) {
    // Stops at the first marker found, so a name holding several is still taken once.
    return std::any_of(
        kProgressMarkers.begin(), kProgressMarkers.end(),
        [name](std::string_view marker) { return name.find(marker) != std::string_view::npos; });
}

} // namespace quendrill
