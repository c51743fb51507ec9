// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#pragma once

#include <stdexcept>

namespace quendrill {

// Every failure of the database layer. The finished message is its only payload.
class ESQLiteException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace quendrill
