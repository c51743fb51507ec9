// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#pragma once

// GoogleTest's hook for a port's own definitions, found before its empty default.
//
// GCC 12's win32 thread model has no std::mutex, with which GoogleTest builds its Notification.
// Only threads that GoogleTest's own tests start wait on it; a spinning flag keeps the same
// meaning without the mutex.
#include <atomic>

#define GTEST_HAS_NOTIFICATION_ 1

namespace testing::internal {

class Notification {
public:
    void Notify() { notified_.store(true); }
    void WaitForNotification() const {
        while (!notified_.load()) {
        }
    }

private:
    std::atomic<bool> notified_{false};
};

} // namespace testing::internal
