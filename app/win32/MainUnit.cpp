#include "app/win32/MainUnit.h"

#include "app/TSystemSounds.h"
#include "app/win32/LastError.h"
#include "app/win32/TApplication.h"
#include "app/win32/WideText.h"
#include "profile/UnlockProfile.h"

#include <chrono>

namespace quendrill {

namespace {

constexpr const wchar_t* kClassName = L"TMainForm";
constexpr int kUnlockButtonId = 100;

// A dialog frame: fixed size, a title bar with the system menu and its close box only.
constexpr DWORD kStyle = WS_CAPTION | WS_SYSMENU;
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME;
constexpr SIZE kClientSize{129, 42};
constexpr RECT kUnlockButtonBounds{8, 8, 8 + 115, 8 + 25};

// Tahoma at 8 points: 11 pixels high at 96 dpi. The program does not declare itself aware of
// the screen's dpi, so Windows scales the whole window on a denser screen.
constexpr LONG kFontHeight = -11;

// About the length of the critical-stop sound of the usual sound schemes. The sound plays
// asynchronously and would be cut off if the process ended at once.
constexpr std::chrono::milliseconds kCriticalStopLength{1500};

HFONT CreateFormFont() {
    LOGFONTW font{};
    font.lfHeight = kFontHeight;
    font.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(font.lfFaceName, L"Tahoma", LF_FACESIZE);
    HFONT handle = CreateFontIndirectW(&font);
    if (handle == nullptr) {
        RaiseLastError("CreateFontIndirectW");
    }
    return handle;
}

} // namespace

TMainForm::TWindowClass::TWindowClass(HINSTANCE instance) : instance_(instance) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &TMainForm::WindowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconW(instance, L"MAINICON");
    windowClass.hIconSm = static_cast<HICON>(
        LoadImageW(instance, L"MAINICON", IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                   GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    windowClass.lpszClassName = kClassName;
    if (RegisterClassExW(&windowClass) == 0) {
        RaiseLastError("RegisterClassExW");
    }
}

TMainForm::TWindowClass::~TWindowClass() {
    UnregisterClassW(kClassName, instance_);
}

TMainForm::TMainForm(HINSTANCE instance, TSystemSounds& sounds)
    : sounds_(sounds), windowClass_(instance), font_(CreateFormFont()) {
    RECT bounds{0, 0, kClientSize.cx, kClientSize.cy};
    AdjustWindowRectEx(&bounds, kStyle, FALSE, kExStyle);
    const int width = bounds.right - bounds.left;
    const int height = bounds.bottom - bounds.top;
    const int left = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    const int top = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;

    // The window procedure learns its form from the creation parameter.
    if (CreateWindowExW(kExStyle, kClassName, L"Quendrill", kStyle, left, top, width, height,
                        nullptr, nullptr, instance, this) == nullptr) {
        RaiseLastError("CreateWindowExW");
    }

    // The only control, so it always has the focus and is the default button: Space and Return
    // press it.
    UnlockButton = CreateWindowExW(
        0, L"BUTTON", L"Unlock!", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
        kUnlockButtonBounds.left, kUnlockButtonBounds.top,
        kUnlockButtonBounds.right - kUnlockButtonBounds.left,
        kUnlockButtonBounds.bottom - kUnlockButtonBounds.top, window_,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(kUnlockButtonId)), instance, nullptr);
    if (UnlockButton == nullptr) {
        const DWORD error = GetLastError();
        DestroyWindow(window_);
        RaiseLastError("CreateWindowExW", error);
    }
    SendMessageW(UnlockButton, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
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
        // The window's last message: the form no longer owns it, whoever destroyed it.
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        form->window_ = nullptr;
        form->UnlockButton = nullptr;
        return DefWindowProcW(window, message, wParam, lParam);
    }
    // No exception may unwind into Windows: it is shown, and the window goes on.
    try {
        return form->HandleMessage(message, wParam, lParam);
    } catch (const std::exception& e) {
        TApplication::ShowException(window, e.what());
    } catch (...) {
        TApplication::ShowException(window, "Unknown error");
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
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

void TMainForm::UnlockButtonClick() {
    if (const std::optional<std::wstring> fileName = FileOpenDialog.Execute(window_)) {
        if (UnlockProfile(Utf8FromWide(*fileName)) == TUnlockResult::urNoSettingsTable) {
            sounds_.Play(TSystemSound::ssCriticalStop);
            // Gone at once for the user; the process lives on only until the sound is heard.
            ShowWindow(window_, SW_HIDE);
            sounds_.Finish(kCriticalStopLength);
            // The end: the message loop returns 0 once the window is gone. Its input still
            // queued, a click made while the sound played included, goes with it unhandled.
            DestroyWindow(window_);
            return;
        }
    }
    sounds_.Play(TSystemSound::ssDefault);
}

} // namespace quendrill
