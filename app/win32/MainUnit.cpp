// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#include "app/win32/MainUnit.h"

#include "app/win32/LastError.h"
#include "app/win32/ProcedureAddress.h"
#include "app/win32/TApplication.h"
#include "app/win32/WideText.h"

#include <exception>
#include <memory>
#include <type_traits>
#include <utility>

namespace quendrill {

namespace {

constexpr const wchar_t* kClassName = L"TMainForm";
constexpr int kUnlockButtonId = 100;
// What Windows shows under the program's name when a logoff or a shutdown waits for the work.
constexpr const wchar_t* kEndSessionBlockedReason =
    L"Unlocking a profile: ending now would leave it partly unlocked.";

// A dialog frame: fixed size, a title bar with the system menu and its close box only.
constexpr DWORD kStyle = WS_CAPTION | WS_SYSMENU;
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME;
// The measures at 96 dpi, scaled to the window's dpi.
constexpr SIZE kClientSize{129, 42};
constexpr RECT kUnlockButtonBounds{8, 8, 8 + 115, 8 + 25};
// Tahoma at 8 points: 11 pixels high at 96 dpi.
constexpr int kFontPoints = 8;
constexpr int kPointsPerInch = 72;

// Rounded half up, so 115 pixels at 144 dpi are 173.
int Scale(int pixels, UINT dpi) {
    return MulDiv(pixels, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI);
}

// The dpi functions came with Windows 10 (1607); looked up at run time so the program still
// starts on earlier systems, which fall back on the system's dpi.
template <typename Function> Function User32Function(const char* name) {
    return ProcedureAddress<Function>(GetModuleHandleW(L"user32.dll"), name);
}

UINT SystemDpi() {
    if (const auto getDpiForSystem = User32Function<UINT(WINAPI*)()>("GetDpiForSystem")) {
        return getDpiForSystem();
    }
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return static_cast<UINT>(dpi);
}

UINT WindowDpi(HWND window) {
    if (const auto getDpiForWindow = User32Function<UINT(WINAPI*)(HWND)>("GetDpiForWindow")) {
        return getDpiForWindow(window);
    }
    return SystemDpi();
}

// The window's outer size for the client area at dpi, with a frame drawn for that dpi.
SIZE WindowSize(UINT dpi) {
    RECT bounds{0, 0, Scale(kClientSize.cx, dpi), Scale(kClientSize.cy, dpi)};
    using AdjustForDpi = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
    if (const auto adjust = User32Function<AdjustForDpi>("AdjustWindowRectExForDpi")) {
        adjust(&bounds, kStyle, FALSE, kExStyle, dpi);
    } else {
        AdjustWindowRectEx(&bounds, kStyle, FALSE, kExStyle);
    }
    return {bounds.right - bounds.left, bounds.bottom - bounds.top};
}

HFONT CreateFormFont(UINT dpi) {
    LOGFONTW font{};
    font.lfHeight = -MulDiv(kFontPoints, static_cast<int>(dpi), kPointsPerInch);
    font.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(font.lfFaceName, L"Tahoma", LF_FACESIZE);
    HFONT handle = CreateFontIndirectW(&font);
    if (handle == nullptr) {
        RaiseLastError("CreateFontIndirectW");
    }
    return handle;
}

// What the work's thread is given: the work, and where to keep its exception. The thread's end
// is the work's.
struct TWorkJob {
    const std::function<void()>& work;
    std::exception_ptr failure;
};

DWORD WINAPI RunWork(void* parameter) {
    auto& job = *static_cast<TWorkJob*>(parameter);
    try {
        job.work();
    } catch (...) {
        job.failure = std::current_exception();
    }
    return 0;
}

// The keyboard's and the mouse's input to the window's client area and its button. The system
// keys (Alt+F4) and the frame's mouse messages (the close box, the title bar) go on: the frame
// still moves, and a close waits for the click to end.
bool IsClientInput(const MSG& message) {
    switch (message.message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_DEADCHAR:
        return true;
    default:
        return message.message >= WM_MOUSEFIRST && message.message <= WM_MOUSELAST;
    }
}

} // namespace

TMainForm::TWindowClass::TWindowClass(HINSTANCE instance) : instance_(instance) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &TMainForm::WindowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconW(instance, L"MAINICON");
    smallIcon_.reset(static_cast<HICON>(
        LoadImageW(instance, L"MAINICON", IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                   GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR)));
    windowClass.hIconSm = smallIcon_.get();
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    windowClass.lpszClassName = kClassName;
    if (RegisterClassExW(&windowClass) == 0) {
        RaiseLastError("RegisterClassExW");
    }
}

// The small icon goes after the class that shows it.
TMainForm::TWindowClass::~TWindowClass() {
    UnregisterClassW(kClassName, instance_);
}

TMainForm::TMainForm(HINSTANCE instance, TSystemSounds& sounds)
    : sounds_(sounds), windowClass_(instance) {
    // Centred on the main screen, whose dpi is the system's.
    const SIZE size = WindowSize(SystemDpi());
    const int left = (GetSystemMetrics(SM_CXSCREEN) - size.cx) / 2;
    const int top = (GetSystemMetrics(SM_CYSCREEN) - size.cy) / 2;

    // The window procedure learns its form from the creation parameter.
    if (CreateWindowExW(kExStyle, kClassName, L"Quendrill", kStyle, left, top, size.cx, size.cy,
                        nullptr, nullptr, instance, this) == nullptr) {
        RaiseLastError("CreateWindowExW");
    }

    // The only control, so it always has the focus and is the default button: Space and Return
    // press it. Placed by the layout.
    UnlockButton = CreateWindowExW(
        0, L"BUTTON", L"Unlock!", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 0, 0, 0,
        window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kUnlockButtonId)), instance, nullptr);
    if (UnlockButton == nullptr) {
        const DWORD error = GetLastError();
        DestroyWindow(window_);
        RaiseLastError("CreateWindowExW", error);
    }
    try {
        const UINT dpi = WindowDpi(window_);
        Layout(dpi);
        // Made on a screen of another dpi than the main one: the size for its own.
        const SIZE own = WindowSize(dpi);
        if (own.cx != size.cx || own.cy != size.cy) {
            SetWindowPos(window_, nullptr, 0, 0, own.cx, own.cy,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    } catch (...) {
        DestroyWindow(window_);
        throw;
    }
}

void TMainForm::Layout(UINT dpi) {
    // The new font is in use before the old one goes.
    TFont font(CreateFormFont(dpi));
    SetWindowPos(UnlockButton, nullptr, Scale(kUnlockButtonBounds.left, dpi),
                 Scale(kUnlockButtonBounds.top, dpi),
                 Scale(kUnlockButtonBounds.right - kUnlockButtonBounds.left, dpi),
                 Scale(kUnlockButtonBounds.bottom - kUnlockButtonBounds.top, dpi),
                 SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(UnlockButton, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), TRUE);
    font_ = std::move(font);
}

TMainForm::~TMainForm() {
    if (window_ != nullptr) {
        DestroyWindow(window_);
    }
}

LRESULT CALLBACK TMainForm::WindowProc(HWND window, UINT message, WPARAM wParam,
                                       LPARAM lParam) noexcept {
    if (message == WM_NCCREATE) {
        auto* form =
            static_cast<TMainForm*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        form->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    }
    auto* form = reinterpret_cast<TMainForm*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (form == nullptr) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    if (message == WM_NCDESTROY) {
        // The window's last message: the form lets go of it, whoever destroyed it.
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        form->window_ = nullptr;
        form->UnlockButton = nullptr;
        return DefWindowProcW(window, message, wParam, lParam);
    }
    // No exception may unwind into Windows: it is shown, and the window goes on.
    try {
        return form->HandleMessage(message, wParam, lParam);
    } catch (...) {
        TApplication::ShowCurrentError(window);
    }
    return 0;
}

LRESULT TMainForm::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        if (LOWORD(wParam) == kUnlockButtonId && HIWORD(wParam) == BN_CLICKED) {
            UnlockButtonClick();
            return 0;
        }
        break;
    case WM_SETFOCUS:
        // Back from the dialog, the message box or another program: the button takes the focus.
        SetFocus(UnlockButton);
        return 0;
    case WM_DPICHANGED: {
        // Moved to a screen of another dpi, or its scale changed: the same window at the new dpi,
        // in the rectangle Windows suggests for it.
        Layout(HIWORD(wParam));
        const auto* suggested = reinterpret_cast<const RECT*>(lParam);
        SetWindowPos(window_, nullptr, suggested->left, suggested->top,
                     suggested->right - suggested->left, suggested->bottom - suggested->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_SETCURSOR:
        if (working_) {
            SetCursor(LoadCursorW(nullptr, IDC_WAIT));
            return TRUE;
        }
        break;
    case WM_CLOSE:
        if (working_) {
            closeRequested_ = true; // taken up once the click is over
            return 0;
        }
        break;
    case WM_QUERYENDSESSION:
        // A logoff or a shutdown would end the program mid-unlock: Windows is asked to wait.
        if (working_) {
            return FALSE;
        }
        break;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

void TMainForm::UnlockButtonClick() {
    // A press that comes by no input, as an accessibility tool's BM_CLICK, starts nothing either.
    if (working_) {
        return;
    }
    try {
        UnlockClick(*this, sounds_);
    } catch (...) {
        TApplication::ShowCurrentError(window_);
    }
    // The click is over, its sound heard or its report read: a close or a quit asked for during
    // its work takes effect now.
    if (std::exchange(closeRequested_, false) && window_ != nullptr) {
        PostMessageW(window_, WM_CLOSE, 0, 0);
    }
    if (const std::optional<int> quitCode = std::exchange(quitCode_, std::nullopt)) {
        PostQuitMessage(*quitCode);
    }
}

void TMainForm::Work(const std::function<void()>& work) {
    TWorkJob job{work, nullptr};
    const std::unique_ptr<void, TDeleter<CloseHandle>> thread(
        CreateThread(nullptr, 0, &RunWork, &job, 0, nullptr));
    if (thread == nullptr) {
        RaiseLastError("CreateThread");
    }
    working_ = true;
    // Shown by Windows beside the program's name while a logoff or a shutdown waits; a system
    // that cannot show it still waits, as the window says no.
    ShutdownBlockReasonCreate(window_, kEndSessionBlockedReason);
    const HCURSOR previous = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    WaitForWork(thread.get());
    SetCursor(previous);
    ShutdownBlockReasonDestroy(window_);
    working_ = false;
    if (job.failure) {
        std::rethrow_exception(job.failure);
    }
}

void TMainForm::WaitForWork(HANDLE thread) {
    // The window repaints and answers the system as it waits, so that Windows never calls it
    // "Not Responding"; its input is dropped, not delayed, so a click or a key made during the
    // work acts neither then nor later. Only the thread's end ends the wait: no message, which
    // any program may post, stands for it.
    DWORD woken = WAIT_OBJECT_0 + 1;
    while (woken == WAIT_OBJECT_0 + 1) {
        woken = MsgWaitForMultipleObjectsEx(1, &thread, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        // Also once the thread has ended: what came during the work is handled as such.
        MSG message{};
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) != FALSE) {
            if (message.message == WM_QUIT) {
                // The thread is asked to end: its loop ends once the click is over, as after a
                // close.
                quitCode_ = static_cast<int>(message.wParam);
            } else if (!IsClientInput(message)) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
        }
    }
    // Ended, or the wait failed and no message can be handled: the job lives until the thread
    // is over.
    WaitForSingleObject(thread, INFINITE);
}

std::optional<std::string> TMainForm::ChooseProfile() {
    const std::optional<std::wstring> fileName = FileOpenDialog.Execute(window_);
    if (!fileName) {
        return std::nullopt;
    }
    return Utf8FromWide(*fileName);
}

void TMainForm::Hide() {
    ShowWindow(window_, SW_HIDE);
}

void TMainForm::End() {
    // The message loop returns 0 once the window is gone. Its input still queued, a click made
    // while the sound played included, goes with it unhandled.
    DestroyWindow(window_);
}

} // namespace quendrill
