// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#pragma once

#include <windows.h>

#include <type_traits>

namespace quendrill {

// The function that module exports as name, as a pointer of the type Function (such as
// decltype(&GetOpenFileNameW)), or nullptr when the module has none; GetLastError then says why.
template <typename Function> Function ProcedureAddress(HMODULE module, const char* name) noexcept {
    static_assert(std::is_pointer_v<Function> &&
                      std::is_function_v<std::remove_pointer_t<Function>>,
                  "Function is a pointer to a function");
    // Through the generic function pointer type, which the compiler accepts as any other.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

} // namespace quendrill
