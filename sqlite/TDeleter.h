// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#pragma once

namespace quendrill {

// The deleter of a std::unique_ptr that owns a handle of a C library: it hands the handle to
// Release, the library's function that frees it. Release's result, if any, is dropped: a
// destructor has nobody to report it to. std::unique_ptr never calls it with a null handle.
// Kept here, in the lowest layer, so that every owner of a C handle can use it.
template <auto Release> struct TDeleter {
    template <typename T> void operator()(T* handle) const noexcept {
        static_cast<void>(Release(handle));
    }
};

} // namespace quendrill
