// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#include "app/qt/TCanberraSounds.h"

#include <QApplication>
#include <QMetaObject>

#include <canberra.h>

namespace quendrill {

namespace {

// Plays each sound by its freedesktop event name through libcanberra and counts the sounds still
// under way. Play raises the count, Finished lowers it from libcanberra's thread, and Finish
// sleeps until it is zero or the limit has passed, so a mutex guards it. A sound that fails, other
// than by cancellation, becomes the window system's bell.
const char* EventId(TSystemSound sound) {
    // The theme falls back from "bell-window-system" to "bell" by itself.
    return sound == TSystemSound::ssCriticalStop ? "dialog-error" : "bell-window-system";
}

} // namespace

void TCanberraSounds::Destroy(ca_context* context) noexcept {
    ca_context_destroy(context);
}

// A failed creation stores nothing, so the next sound tries again.
ca_context* TCanberraSounds::Context() {
    if (!context_) {
        ca_context* context = nullptr;
        if (ca_context_create(&context) != CA_SUCCESS) {
            return nullptr;
        }
        context_.reset(context);
        ca_context_change_props(context, CA_PROP_APPLICATION_NAME, "Quendrill", nullptr);
    }
    return context_.get();
}

void TCanberraSounds::Play(TSystemSound sound) {
    ca_context* context = Context();
    ca_proplist* properties = nullptr;
    if (context == nullptr || ca_proplist_create(&properties) != CA_SUCCESS) {
        QApplication::beep();
        return;
    }
    ca_proplist_sets(properties, CA_PROP_EVENT_ID, EventId(sound));
    {
        const std::lock_guard lock(mutex_);
        // Counted before the call, because Finished may run before ca_context_play_full returns:
        // counted later, the number could fall to -1 and Finish could miss a sound still playing.
        ++playing_;
    }
    const int rc = ca_context_play_full(context, 0, properties, &TCanberraSounds::Finished, this);
    ca_proplist_destroy(properties);
    if (rc != CA_SUCCESS) {
        // No callback follows a refusal.
        {
            const std::lock_guard lock(mutex_);
            --playing_;
        }
        allFinished_.notify_all();
        QApplication::beep();
    }
}

void TCanberraSounds::Finished(ca_context* /*context*/, std::uint32_t /*id*/, int error,
                               void* self) {
    // Runs on libcanberra's own thread: the bell is rung from the window's thread instead.
    if (error != CA_SUCCESS && error != CA_ERROR_CANCELED) {
        QMetaObject::invokeMethod(qApp, &QApplication::beep, Qt::QueuedConnection);
    }
    auto* sounds = static_cast<TCanberraSounds*>(self);
    {
        const std::lock_guard lock(sounds->mutex_);
        --sounds->playing_;
    }
    sounds->allFinished_.notify_all();
}

void TCanberraSounds::Finish(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    // The count is tested before any waiting, so with nothing under way this returns at once.
    // After a timeout the count stands, and the late callback still lowers it.
    allFinished_.wait_for(lock, limit, [this] { return playing_ == 0; });
}

} // namespace quendrill
