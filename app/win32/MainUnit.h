// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#pragma once

#include "app/UnlockClick.h"
#include "app/win32/TFileOpenDialog.h"
#include "sqlite/TDeleter.h"

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

namespace quendrill {

class TSystemSounds;

// The program's one window: a button that lets the user choose a profile and unlocks it. A
// dialog frame with the close box only, its client area 129 x 42 at 96 dpi and in proportion at
// any other, centred on the screen; laid out again when it moves to a screen of another dpi.
class TMainForm final : private TUnlockWindow {
public:
    TMainForm(HINSTANCE instance, TSystemSounds& sounds);
    TMainForm(const TMainForm&) = delete;
    TMainForm& operator=(const TMainForm&) = delete;
    TMainForm(TMainForm&&) = delete; // the window keeps a pointer to its form
    TMainForm& operator=(TMainForm&&) = delete;
    ~TMainForm() override;

    [[nodiscard]] HWND Handle() const { return window_; }

private:
    class TWindowClass {
    public:
        explicit TWindowClass(HINSTANCE instance);
        TWindowClass(const TWindowClass&) = delete;
        TWindowClass& operator=(const TWindowClass&) = delete;
        TWindowClass(TWindowClass&&) = delete;
        TWindowClass& operator=(TWindowClass&&) = delete;
        ~TWindowClass();

    private:
        using TIcon = std::unique_ptr<std::remove_pointer_t<HICON>, TDeleter<DestroyIcon>>;

        HINSTANCE instance_;
        // The title bar's icon at the system's small size, loaded for the class alone; the large
        // one is the system's shared copy.
        TIcon smallIcon_;
    };

    using TFont = std::unique_ptr<std::remove_pointer_t<HFONT>, TDeleter<DeleteObject>>;

    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam,
                                       LPARAM lParam) noexcept;
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // Places the button and sets its font for the window's dpi.
    void Layout(UINT dpi);
    void UnlockButtonClick();
    // What the click asks of the window.
    std::optional<std::string> ChooseProfile() override;
    void Work(const std::function<void()>& work) override;
    void Hide() override;
    void End() override;
    // The window's messages until the work's thread has ended.
    void WaitForWork(HANDLE thread);

    TSystemSounds& sounds_;
    // Declared in the order they are needed: the class before its window, the font before the
    // button that draws with it; so they go in reverse.
    TWindowClass windowClass_;
    TFont font_;
    // Destroyed by the destructor unless already gone: closed by the user, or destroyed at the
    // end that follows a file that is not a profile.
    HWND window_ = nullptr;
    // The window's components keep their own names; the other members end in "_".
    HWND UnlockButton = nullptr; // a child of the window, destroyed with it
    TFileOpenDialog FileOpenDialog;
    bool working_ = false;        // inside Work
    bool closeRequested_ = false; // a close came while the window worked
    std::optional<int> quitCode_; // a quit came while the window worked, with its exit status
};

} // namespace quendrill
