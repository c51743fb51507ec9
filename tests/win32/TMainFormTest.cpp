// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

// The Win32 window with its real controls, dialogs and message boxes on a real display. Modal
// windows are answered from a thread of their own, as a user would answer them, while the
// window's thread waits inside their message loops.
#include "app/win32/MainUnit.h"
#include "app/win32/TApplication.h"
#include "app/win32/TMessageBeepSounds.h"
#include "app/win32/WideText.h"
#include "sqlite/TDeleter.h"

#include "support/Files.h"
#include "support/SmallProfile.h"
#include "support/TFaultVfs.h"
#include "support/TRawDatabase.h"
#include "support/TRecordingSounds.h"
#include "support/TSlowStorage.h"
#include "support/TTempDir.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>
#include <commdlg.h>
#include <dlgs.h>

#include <algorithm>
#include <chrono>
#include <cwchar>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace quendrill {
namespace {

using test::TRawDatabase;
using test::TRecordingSounds;
using test::TTempDir;
using Sounds = std::vector<TSystemSound>;
using Beeps = std::vector<UINT>;

// The standard error report is titled after the program file, this test's own.
constexpr const wchar_t* kReportTitle = L"Tmainformtest";
// A message box shows its text in the static control of this id.
constexpr int kMessageBoxTextId = 0xFFFF;

// The window's layout at each dpi it is tested at: 129 x 42 with the button at 8,8 115 x 25 and
// Tahoma 8 pt at 96 dpi, and in proportion, rounded half up, at the others.
struct TLayout {
    UINT dpi;
    SIZE client;
    RECT button; // left, top, width, height
    LONG fontHeight;
};
constexpr TLayout kLayouts[] = {
    {96, {129, 42}, {8, 8, 115, 25}, -11},
    {144, {194, 63}, {12, 12, 173, 38}, -16},
    {192, {258, 84}, {16, 16, 230, 50}, -21},
};

// The dpi the test runs at, as its runner sets the screen: 96 unless it says otherwise.
UINT TestDpi() {
    wchar_t value[16] = {};
    if (GetEnvironmentVariableW(L"QUENDRILL_TEST_DPI", value, 16) == 0) {
        return USER_DEFAULT_SCREEN_DPI;
    }
    return static_cast<UINT>(std::wcstoul(value, nullptr, 10));
}

const TLayout& LayoutAt(UINT dpi) {
    for (const TLayout& layout : kLayouts) {
        if (layout.dpi == dpi) {
            return layout;
        }
    }
    throw std::invalid_argument("no layout for " + std::to_string(dpi) + " dpi");
}

std::wstring WindowText(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

// One window to wait for, by its title and class (a dialog's unless said otherwise), and what to
// do with it; stays when the act leaves the window up, as a dialog that refuses a name does.
struct TAnswer {
    std::wstring title;
    std::function<void(HWND)> act;
    bool stays = false;
    std::wstring className = L"#32770";
};

// How long a window may take to come or go: Wine is slow to show a dialog the first time.
constexpr DWORD kWindowWait = 10000;
// How long the window's thread may stay busy once every answer is given: then its loops are
// ended, so that a test fails instead of hanging.
constexpr DWORD kBackWait = 10000;
constexpr DWORD kPoll = 20;

// Answers windows in order from a thread of its own, as a user would, while the window's thread
// (the one that makes the answerer) waits inside their modal loops; and watches that thread as
// a watchdog: an answer's window that does not come or go in time, or a modal window that no
// answer expects, is a problem, which it closes, and a thread that is still not back once the
// answers are over has its loops ended. A fault thus fails its test within seconds.
class TAnswerer {
public:
    explicit TAnswerer(std::vector<TAnswer> answers)
        : answers_(std::move(answers)), windowThread_(GetCurrentThreadId()),
          back_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
        thread_.reset(CreateThread(nullptr, 0, &TAnswerer::Run, this, 0, nullptr));
    }
    TAnswerer(const TAnswerer&) = delete;
    TAnswerer& operator=(const TAnswerer&) = delete;
    TAnswerer(TAnswerer&&) = delete;
    TAnswerer& operator=(TAnswerer&&) = delete;
    ~TAnswerer() { Wait(); }

    // Called by the window's thread once it is back: waits for the answerer; what went wrong,
    // one line each, or nothing.
    std::string Wait() {
        if (thread_) {
            SetEvent(back_.get());
            WaitForSingleObject(thread_.get(), INFINITE);
            thread_.reset();
        }
        return problems_;
    }

private:
    HWND WaitFor(const TAnswer& answer) const {
        for (DWORD waited = 0; waited < kWindowWait; waited += kPoll) {
            HWND window = FindWindowW(answer.className.c_str(), answer.title.c_str());
            if (window != nullptr && IsWindowVisible(window) != FALSE) {
                return window;
            }
            Sleep(kPoll);
        }
        return nullptr;
    }

    static bool WaitGone(HWND window) {
        for (DWORD waited = 0; waited < kWindowWait; waited += kPoll) {
            if (IsWindow(window) == FALSE) {
                return true;
            }
            Sleep(kPoll);
        }
        return false;
    }

    // The dialogs and message boxes the window's thread shows: modal windows all.
    std::vector<HWND> ModalWindows() const {
        std::vector<HWND> found;
        EnumThreadWindows(
            windowThread_,
            [](HWND window, LPARAM list) -> BOOL {
                wchar_t name[16] = {};
                GetClassNameW(window, name, 16);
                if (IsWindowVisible(window) != FALSE && std::wcscmp(name, L"#32770") == 0) {
                    reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&found));
        return found;
    }

    // One line of the problems: what happened, with the window's title in quotes.
    void Problem(const char* what, const std::wstring& title) {
        problems_.append(what).append(" \"").append(Utf8FromWide(title)).append("\"\n");
    }

    void Answer() {
        for (const TAnswer& answer : answers_) {
            HWND window = WaitFor(answer);
            if (window == nullptr) {
                Problem("no window came:", answer.title);
                return;
            }
            answer.act(window);
            if (!answer.stays && !WaitGone(window)) {
                Problem("a window stayed:", answer.title);
                return;
            }
        }
    }

    // Until the window's thread is back: closes every modal window it shows, which no answer
    // expects, and in the end quits its loops.
    void Watch() {
        for (DWORD waited = 0; WaitForSingleObject(back_.get(), kPoll) == WAIT_TIMEOUT;
             waited += kPoll) {
            for (HWND window : ModalWindows()) {
                Problem("an unexpected window:", WindowText(window));
                PostMessageW(window, WM_CLOSE, 0, 0);
                Sleep(500);
            }
            if (waited > 0 && waited % kBackWait == 0) {
                Problem("the window's thread did not come back from", L"Quendrill");
                PostThreadMessageW(windowThread_, WM_QUIT, 0, 0);
            }
        }
    }

    static DWORD WINAPI Run(void* self) {
        auto* answerer = static_cast<TAnswerer*>(self);
        answerer->Answer();
        answerer->Watch();
        return 0;
    }

    std::vector<TAnswer> answers_;
    DWORD windowThread_;
    std::unique_ptr<void, TDeleter<CloseHandle>> back_;
    std::string problems_;
    std::unique_ptr<void, TDeleter<CloseHandle>> thread_;
};

void Press(HWND dialog, int button) {
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
}

// Types a name into the open-file dialog's name box.
void TypeName(HWND dialog, const std::wstring& name) {
    // The explorer-style dialog's name box; the newer template names its combo box.
    HWND box = GetDlgItem(dialog, edt1);
    if (box == nullptr) {
        box = GetDlgItem(dialog, cmb13);
    }
    SetWindowTextW(box, name.c_str());
}

// Types a file name into the open-file dialog and presses Open.
std::function<void(HWND)> Choose(const std::string& path) {
    return [name = WideFromUtf8(path)](HWND dialog) {
        TypeName(dialog, name);
        Press(dialog, IDOK);
    };
}

std::function<void(HWND)> Cancel() {
    return [](HWND dialog) { Press(dialog, IDCANCEL); };
}

// Posts a key's press and release to whatever has the keyboard focus in the thread of window,
// as the keyboard does; with Alt held down, as the system keys they then are.
void PressKey(HWND window, UINT key, bool alt = false) {
    GUITHREADINFO thread{};
    thread.cbSize = sizeof thread;
    if (GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &thread) == FALSE ||
        thread.hwndFocus == nullptr) {
        return; // no focus, so the key goes nowhere
    }
    // Bit 29: Alt is down; bits 30 and 31: the key was down and is released.
    const LPARAM altDown = alt ? LPARAM{1} << 29 : 0;
    const LPARAM release = (LPARAM{1} << 30) | (LPARAM{1} << 31);
    PostMessageW(thread.hwndFocus, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, key, 1 | altDown);
    PostMessageW(thread.hwndFocus, alt ? WM_SYSKEYUP : WM_KEYUP, key, 1 | altDown | release);
}

std::function<void(HWND)> Key(UINT key, bool alt = false) {
    return [key, alt](HWND window) { PressKey(window, key, alt); };
}

// What a message box showed, as a user sees it.
struct TShownBox {
    std::wstring title;
    std::wstring text;
    bool errorIcon = false; // the system's error icon
    std::vector<std::wstring> buttons;
    HWND owner = nullptr;
    bool windowEnabled = true; // the program's window, under the box
};

// Reads a message box into shown and presses OK.
std::function<void(HWND)> ReadAndClose(TShownBox& shown) {
    return [&shown](HWND box) {
        shown.title = WindowText(box);
        shown.text = WindowText(GetDlgItem(box, kMessageBoxTextId));
        shown.owner = GetWindow(box, GW_OWNER);
        shown.windowEnabled = IsWindowEnabled(FindWindowW(L"TMainForm", nullptr)) != FALSE;
        EnumChildWindows(
            box,
            [](HWND child, LPARAM seen) -> BOOL {
                auto& into = *reinterpret_cast<TShownBox*>(seen);
                wchar_t name[16] = {};
                GetClassNameW(child, name, 16);
                const auto style = static_cast<DWORD>(GetWindowLongPtrW(child, GWL_STYLE));
                if (IsWindowVisible(child) == FALSE) {
                    return TRUE;
                }
                if (_wcsicmp(name, L"Button") == 0) {
                    into.buttons.push_back(WindowText(child));
                } else if (_wcsicmp(name, L"Static") == 0 && (style & SS_TYPEMASK) == SS_ICON) {
                    into.errorIcon =
                        reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0)) ==
                        LoadIconW(nullptr, IDI_HAND);
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&shown));
        Press(box, IDOK);
    };
}

// The names the open-file dialog lists in folder, where it goes as when a folder's path is
// typed and opened; read once the subfolder sub, which any filter lists, is shown.
std::function<void(HWND)> ReadList(const std::wstring& folder, const std::wstring& sub,
                                   std::vector<std::wstring>& listed) {
    return [folder, sub, &listed](HWND dialog) {
        TypeName(dialog, folder);
        Press(dialog, IDOK);
        for (DWORD waited = 0; waited < kWindowWait; waited += kPoll) {
            // Each folder gets a view of its own.
            HWND view = FindWindowExW(dialog, nullptr, L"SHELLDLL_DefView", nullptr);
            HWND list = FindWindowExW(view, nullptr, L"SysListView32", nullptr);
            listed.clear();
            const auto count = SendMessageW(list, LVM_GETITEMCOUNT, 0, 0);
            for (LRESULT item = 0; item < count; ++item) {
                std::wstring name(MAX_PATH, L'\0');
                LVITEMW text{};
                text.pszText = name.data();
                text.cchTextMax = MAX_PATH;
                name.resize(static_cast<std::size_t>(
                    SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(item),
                                 reinterpret_cast<LPARAM>(&text))));
                listed.push_back(name);
            }
            if (std::find(listed.begin(), listed.end(), sub) != listed.end()) {
                break;
            }
            Sleep(kPoll);
        }
        Press(dialog, IDCANCEL);
    };
}

// Hands the sounds on to be recorded, both as the window asks for them and as the program's
// sounds pass them to MessageBeep, and runs duringWait while the window waits for a sound to be
// heard: to look at the window then, or to queue input for it.
class TWatchedSounds final : public TSystemSounds {
public:
    explicit TWatchedSounds(TSystemSounds& recorder) : recorder_(recorder) {}

    void Play(TSystemSound sound) override {
        recorder_.Play(sound);
        beeper_.Play(sound);
    }
    [[nodiscard]] std::chrono::milliseconds CriticalStopLimit() const override {
        return beeper_.CriticalStopLimit();
    }
    void Finish(std::chrono::milliseconds limit) override {
        recorder_.Finish(limit);
        if (duringWait) {
            duringWait();
        }
    }

    std::function<void()> duringWait;
    // The MessageBeep types the system was asked to play, in order.
    Beeps beeps;

private:
    TSystemSounds& recorder_;
    TMessageBeepSounds beeper_{[this](UINT type) { beeps.push_back(type); }};
};

class TMainFormTest : public ::testing::Test {
protected:
    void SetUp() override { NewForm(); }

    // A window as the program shows it; the one before goes first, with its window class.
    void NewForm() {
        form.reset();
        form = std::make_unique<TMainForm>(GetModuleHandleW(nullptr), watched);
        ShowWindow(Form(), SW_SHOW);
        SetForegroundWindow(Form());
    }

    void TearDown() override {
        form.reset();
        // A window that goes ends the message loop; the modal loops of the next test must not
        // see that.
        MSG message{};
        while (PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != FALSE) {
        }
    }

    HWND Form() const { return form->Handle(); }
    HWND Button() const { return FindWindowExW(Form(), nullptr, L"Button", nullptr); }
    // The font the button draws with, as the window set it.
    HGDIOBJ ButtonFont() const {
        return reinterpret_cast<HGDIOBJ>(SendMessageW(Button(), WM_GETFONT, 0, 0));
    }

    // The client size, the button's place and the height of the font it really draws with.
    void ExpectLayout(const TLayout& layout) {
        SCOPED_TRACE(std::to_string(layout.dpi) + " dpi");
        RECT client{};
        GetClientRect(Form(), &client);
        EXPECT_EQ(client.right - client.left, layout.client.cx);
        EXPECT_EQ(client.bottom - client.top, layout.client.cy);

        HWND button = Button();
        ASSERT_NE(button, nullptr);
        RECT bounds{};
        GetWindowRect(button, &bounds);
        MapWindowPoints(nullptr, Form(), reinterpret_cast<POINT*>(&bounds), 2);
        EXPECT_EQ(bounds.left, layout.button.left);
        EXPECT_EQ(bounds.top, layout.button.top);
        EXPECT_EQ(bounds.right - bounds.left, layout.button.right);
        EXPECT_EQ(bounds.bottom - bounds.top, layout.button.bottom);

        // The face and size the system really drew with, not only the ones asked for.
        auto* font = reinterpret_cast<HFONT>(SendMessageW(button, WM_GETFONT, 0, 0));
        ASSERT_NE(font, nullptr);
        LOGFONTW asked{};
        GetObjectW(font, sizeof asked, &asked);
        EXPECT_EQ(asked.lfHeight, layout.fontHeight);
        HDC dc = GetDC(button);
        HGDIOBJ previous = SelectObject(dc, font);
        wchar_t face[LF_FACESIZE] = {};
        GetTextFaceW(dc, LF_FACESIZE, face);
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        SelectObject(dc, previous);
        ReleaseDC(button, dc);
        EXPECT_STREQ(face, L"Tahoma");
        EXPECT_EQ(metrics.tmHeight - metrics.tmInternalLeading, -layout.fontHeight);
    }

    // Clicks "Unlock!" and answers the modal windows that follow, in order.
    void ClickUnlock(std::vector<TAnswer> answers) {
        TAnswerer answerer(std::move(answers));
        SendMessageW(Button(), BM_CLICK, 0, 0);
        EXPECT_EQ(answerer.Wait(), "");
    }

    // The standard error report over the window: titled after the program, showing text, with
    // the error icon and a single OK button, the window taking no input while it is up.
    void ExpectReport(const TShownBox& shown, const std::wstring& text) {
        EXPECT_EQ(shown.title, kReportTitle);
        EXPECT_EQ(shown.text, text);
        EXPECT_TRUE(shown.errorIcon) << "not the system's error icon";
        EXPECT_EQ(shown.buttons, std::vector<std::wstring>{L"OK"});
        EXPECT_EQ(shown.owner, Form());
        EXPECT_FALSE(shown.windowEnabled) << "the window takes clicks under its report";
    }

    std::vector<std::string> Values(const std::string& path) {
        return TRawDatabase(path).Rows("SELECT Value FROM ProfileSettings ORDER BY rowid");
    }

    TTempDir dir;
    TRecordingSounds sounds;
    TWatchedSounds watched{sounds};
    std::unique_ptr<TMainForm> form;
};

// The window's geometry, which the tests run again on screens of other dpis.
using TMainFormLayoutTest = TMainFormTest;

TEST_F(TMainFormLayoutTest, WindowIsAFixedDialogFrameWithItsClientSizeCentred) {
    EXPECT_EQ(WindowText(Form()), L"Quendrill");

    const auto style = static_cast<DWORD>(GetWindowLongPtrW(Form(), GWL_STYLE));
    EXPECT_EQ(style & (WS_CAPTION | WS_SYSMENU), static_cast<DWORD>(WS_CAPTION | WS_SYSMENU));
    EXPECT_EQ(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0U);

    // The screen is at the dpi the runner set, and the window knows it.
    ASSERT_EQ(GetDpiForWindow(Form()), TestDpi());
    ExpectLayout(LayoutAt(TestDpi()));

    RECT window{};
    GetWindowRect(Form(), &window);
    EXPECT_NEAR(window.left + window.right, GetSystemMetrics(SM_CXSCREEN), 1);
    EXPECT_NEAR(window.top + window.bottom, GetSystemMetrics(SM_CYSCREEN), 1);

    // Painted in the button face's colour, beside the button.
    RedrawWindow(Form(), nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_UPDATENOW);
    HDC dc = GetDC(Form());
    const COLORREF painted = GetPixel(dc, 2, 2);
    ReleaseDC(Form(), dc);
    EXPECT_EQ(painted, GetSysColor(COLOR_BTNFACE));

    // Its own taskbar button: a window of no owner that is no tool window.
    EXPECT_EQ(GetWindow(Form(), GW_OWNER), nullptr);
    EXPECT_EQ(GetWindowLongPtrW(Form(), GWL_EXSTYLE) & WS_EX_TOOLWINDOW, 0);
}

TEST_F(TMainFormLayoutTest, ButtonSitsAtItsBoundsInTahomaAndHasTheFocus) {
    HWND button = Button();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(WindowText(button), L"Unlock!");

    ExpectLayout(LayoutAt(TestDpi()));
    EXPECT_EQ(GetFocus(), button);
}

// Moved to a screen of each higher dpi, the window is laid out for it, in the rectangle Windows
// suggests: here the client size of that dpi within the present frame, somewhere else. (Only
// higher: the message alone does not change the dpi the frame is drawn at, whose smallest width
// would keep the window from shrinking to a lower dpi's size.)
TEST_F(TMainFormLayoutTest, LayoutFollowsTheDpiOfTheScreenTheWindowMovesTo) {
    if (TestDpi() >= std::rbegin(kLayouts)->dpi) {
        GTEST_SKIP() << "no higher dpi to move to";
    }
    RECT window{};
    GetWindowRect(Form(), &window);
    RECT client{};
    GetClientRect(Form(), &client);
    const LONG frameWidth = (window.right - window.left) - client.right;
    const LONG frameHeight = (window.bottom - window.top) - client.bottom;
    for (const TLayout& layout : kLayouts) {
        if (layout.dpi <= TestDpi()) {
            continue;
        }
        SCOPED_TRACE(std::to_string(layout.dpi) + " dpi");
        RECT suggested{window.left + 20, window.top + 10, 0, 0};
        suggested.right = suggested.left + layout.client.cx + frameWidth;
        suggested.bottom = suggested.top + layout.client.cy + frameHeight;
        SendMessageW(Form(), WM_DPICHANGED, MAKEWPARAM(layout.dpi, layout.dpi),
                     reinterpret_cast<LPARAM>(&suggested));

        RECT moved{};
        GetWindowRect(Form(), &moved);
        EXPECT_EQ(moved.left, suggested.left);
        EXPECT_EQ(moved.top, suggested.top);
        EXPECT_EQ(moved.right, suggested.right);
        EXPECT_EQ(moved.bottom, suggested.bottom);
        ExpectLayout(layout);
    }
}

// The window holds one font at a time: the one it made for its dpi is freed when the window goes,
// and one that a move to a screen of another dpi replaces is freed at once. (GetObjectType
// answers 0 for a handle that names no GDI object any more.)
TEST_F(TMainFormTest, FontsAreFreedWhenReplacedAndWithTheWindow) {
    const struct {
        const char* what;
        std::vector<UINT> moves; // the dpi of each screen the window moves to, in order
    } cases[] = {
        {"never moved", {}},
        {"moved once", {144}},
        {"moved to two screens and back", {144, 192, 96}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        NewForm();
        std::vector<HGDIOBJ> fonts{ButtonFont()};
        ASSERT_EQ(GetObjectType(fonts.back()), static_cast<DWORD>(OBJ_FONT));
        for (const UINT dpi : c.moves) {
            RECT bounds{};
            GetWindowRect(Form(), &bounds);
            SendMessageW(Form(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                         reinterpret_cast<LPARAM>(&bounds));
            const HGDIOBJ replaced = fonts.back();
            fonts.push_back(ButtonFont());
            EXPECT_EQ(GetObjectType(fonts.back()), static_cast<DWORD>(OBJ_FONT))
                << "no font at " << dpi << " dpi";
            EXPECT_EQ(GetObjectType(replaced), DWORD{0})
                << "the font replaced at " << dpi << " dpi is still there";
        }

        form.reset();
        for (std::size_t i = 0; i < fonts.size(); ++i) {
            EXPECT_EQ(GetObjectType(fonts[i]), DWORD{0})
                << "font " << i << " of " << fonts.size() << " is still there";
        }
    }
}

// The size of icon's picture; none (0 x 0) for a handle that names no icon any more.
SIZE IconSize(HICON icon) {
    ICONINFO info{};
    if (GetIconInfo(icon, &info) == FALSE) {
        return {0, 0};
    }
    BITMAP picture{};
    GetObjectW(info.hbmColor, sizeof picture, &picture);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return {picture.bmWidth, picture.bmHeight};
}

// The program's own icon, 32 x 32, on the title bar and the taskbar button.
TEST_F(TMainFormTest, WindowShowsTheProgramIcon) {
    auto* icon = reinterpret_cast<HICON>(GetClassLongPtrW(Form(), GCLP_HICON));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon, LoadIconW(GetModuleHandleW(nullptr), L"MAINICON"));
    const SIZE size = IconSize(icon);
    EXPECT_EQ(size.cx, 32);
    EXPECT_EQ(size.cy, 32);
}

// The small icon, on the title bar, is the program's own at the system's small size, loaded for
// the window alone: it goes with the window, as its font does; the 32 x 32 one is the system's
// shared copy, which stays.
TEST_F(TMainFormTest, SmallIconIsFreedWithTheWindow) {
    auto* smallIcon = reinterpret_cast<HICON>(GetClassLongPtrW(Form(), GCLP_HICONSM));
    const SIZE shown = IconSize(smallIcon);
    EXPECT_EQ(shown.cx, GetSystemMetrics(SM_CXSMICON));
    EXPECT_EQ(shown.cy, GetSystemMetrics(SM_CYSMICON));

    form.reset();
    EXPECT_EQ(IconSize(smallIcon).cx, 0) << "the small icon is still there";
    EXPECT_EQ(IconSize(LoadIconW(GetModuleHandleW(nullptr), L"MAINICON")).cx, 32);
}

// Cancelled with a profile's name typed in, by the Cancel button or by Escape: the default
// sound, and the profile is left as it was.
TEST_F(TMainFormTest, CancelPlaysTheDefaultSound) {
    const std::string path = dir.File("profiles.db3");
    test::WriteSmallProfile(path);
    const std::string before = test::ReadFileBytes(path);
    const struct {
        const char* what;
        std::function<void(HWND)> cancel;
    } cases[] = {{"Cancel", Cancel()}, {"Escape", Key(VK_ESCAPE)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sounds.played.clear();
        watched.beeps.clear();
        ClickUnlock({{L"Open", [&c, name = WideFromUtf8(path)](HWND dialog) {
                          TypeName(dialog, name);
                          c.cancel(dialog);
                      }}});
        EXPECT_EQ(sounds.played, Sounds{TSystemSound::ssDefault});
        EXPECT_EQ(watched.beeps, Beeps{MB_OK});
        EXPECT_NE(IsWindow(Form()), FALSE);
        EXPECT_EQ(test::ReadFileBytes(path), before);
    }
}

// The keyboard as the window's message loop takes it: Space or Enter on the focused button
// opens the dialog, Escape cancels it, and Alt+F4 closes the window, which ends the loop with 0.
TEST_F(TMainFormTest, KeyboardOpensTheDialogAndClosesTheWindow) {
    for (const auto& [what, key] : {std::pair{"Space", VK_SPACE}, std::pair{"Enter", VK_RETURN}}) {
        SCOPED_TRACE(what);
        if (Form() == nullptr) {
            NewForm();
        }
        sounds.played.clear();
        watched.beeps.clear();
        TAnswerer answerer({{L"Open", Key(VK_ESCAPE)},
                            {L"Quendrill", Key(VK_F4, /*alt=*/true), false, L"TMainForm"}});
        PressKey(Form(), key);
        EXPECT_EQ(TApplication().Run(Form()), 0);
        EXPECT_EQ(answerer.Wait(), "");
        EXPECT_EQ(Form(), nullptr);
        EXPECT_EQ(sounds.played, Sounds{TSystemSound::ssDefault});
        EXPECT_EQ(watched.beeps, Beeps{MB_OK});
    }
}

// The dialog, modal over the window, lists the files named profiles.db3 only, beside other
// databases and texts (and the folders, to go through); its one filter is that name, the
// read-only box is hidden and it can be resized.
TEST_F(TMainFormTest, DialogListsOnlyProfiles) {
    for (const char* name : {"profiles.db3", "other.db3", "profiles.db3.bak", "profiles.txt",
                             "readme.txt", "profiles.db3.txt"}) {
        test::WriteSmallProfile(dir.File(name));
    }
    std::filesystem::create_directory(dir.Path() / "saves");
    std::vector<std::wstring> listed;
    std::vector<std::wstring> filters;
    bool readOnlyShown = true;
    bool resizable = false;
    HWND owner = nullptr;
    bool formEnabled = true;

    ClickUnlock({{L"Open", [&](HWND dialog) {
                      HWND filter = GetDlgItem(dialog, cmb1);
                      const auto count = SendMessageW(filter, CB_GETCOUNT, 0, 0);
                      for (LRESULT item = 0; item < count; ++item) {
                          std::wstring text(static_cast<std::size_t>(
                                                SendMessageW(filter, CB_GETLBTEXTLEN, item, 0)),
                                            L'\0');
                          text.resize(static_cast<std::size_t>(SendMessageW(
                              filter, CB_GETLBTEXT, item, reinterpret_cast<LPARAM>(text.data()))));
                          filters.push_back(text);
                      }
                      readOnlyShown = IsWindowVisible(GetDlgItem(dialog, chx1)) != FALSE;
                      resizable = (GetWindowLongPtrW(dialog, GWL_STYLE) & WS_THICKFRAME) != 0;
                      owner = GetWindow(dialog, GW_OWNER);
                      formEnabled = IsWindowEnabled(Form()) != FALSE;
                      ReadList(dir.Path().wstring(), L"saves", listed)(dialog);
                  }}});

    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<std::wstring>{L"profiles.db3", L"saves"}));
    EXPECT_EQ(filters, std::vector<std::wstring>{L"profiles.db3"});
    EXPECT_FALSE(readOnlyShown);
    EXPECT_TRUE(resizable);
    EXPECT_EQ(owner, Form());
    EXPECT_FALSE(formEnabled) << "the window takes clicks under its dialog";
}

// A name that names nothing is refused by the dialog itself, which stays open: no file is made
// for it, and closing the message and cancelling is a cancel like any other.
TEST_F(TMainFormTest, DialogRefusesANameThatDoesNotExist) {
    // The message in Wine's words.
    const struct {
        const char* what;
        std::filesystem::path path;
        std::wstring message;
    } cases[] = {
        {"missing file", dir.Path() / "profiles.db3", L"File does not exist"},
        {"missing folder", dir.Path() / "nowhere" / "profiles.db3", L"Path does not exist"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sounds.played.clear();
        TShownBox shown;

        // The refusal is a message box over the dialog, without a title.
        ClickUnlock({{L"Open", Choose(c.path.string()), /*stays=*/true},
                     {L"", ReadAndClose(shown)},
                     {L"Open", Cancel()}});

        EXPECT_EQ(shown.text, c.message);
        EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
        EXPECT_EQ(sounds.played, Sounds{TSystemSound::ssDefault});
        EXPECT_NE(IsWindowVisible(Form()), FALSE);
    }
    // And the window takes the next click.
    ClickUnlock({{L"Open", Cancel()}});
    EXPECT_EQ(sounds.played, (Sounds{TSystemSound::ssDefault, TSystemSound::ssDefault}));
}

// Chosen through the dialog, also in a folder named beyond ASCII, whose name the engine must
// be given in UTF-8.
TEST_F(TMainFormTest, ChosenProfileIsUnlockedWithTheDefaultSound) {
    for (const wchar_t* folder : {L"saves", L"J\u00fcrgen \u6771\u4eac"}) {
        const std::filesystem::path wide = dir.Path() / folder / L"profiles.db3";
        SCOPED_TRACE(Utf8FromWide(wide.wstring()));
        std::filesystem::create_directory(wide.parent_path());
        const std::string path = Utf8FromWide(wide.wstring());
        test::WriteSmallProfile(path);
        sounds.played.clear();
        watched.beeps.clear();

        ClickUnlock({{L"Open", Choose(path)}});

        EXPECT_EQ(Values(path), (std::vector<std::string>{"true", "7"}));
        EXPECT_EQ(sounds.played, Sounds{TSystemSound::ssDefault});
        EXPECT_EQ(watched.beeps, Beeps{MB_OK});
    }
}

TEST_F(TMainFormTest, DialogOffersTheLastChosenFileAgain) {
    const std::string path = dir.File("profiles.db3");
    test::WriteSmallProfile(path);
    ClickUnlock({{L"Open", Choose(path)}});

    std::wstring offered(MAX_PATH, L'\0');
    ClickUnlock({{L"Open", [&offered](HWND dialog) {
                      // Read from the dialog while it is up, as it would open the file.
                      const auto length = SendMessageW(dialog, CDM_GETFILEPATH, offered.size(),
                                                       reinterpret_cast<LPARAM>(offered.data()));
                      offered.resize(length > 0 ? static_cast<std::size_t>(length) - 1 : 0);
                      Press(dialog, IDCANCEL);
                  }}});

    EXPECT_EQ(Utf8FromWide(offered), path);
}

TEST_F(TMainFormTest, DatabaseErrorIsReportedWithoutSoundAndTheWindowStays) {
    const std::string path = dir.File("profiles.db3");
    test::WriteFileBytes(path, std::string(4096, 'x'));
    TShownBox shown;

    ClickUnlock({{L"Open", Choose(path)}, {kReportTitle, ReadAndClose(shown)}});

    // The database layer's bare carriage returns reach the box as they are, and a dot ends it.
    ExpectReport(shown, L"Error executing SQL.\rError [26]: File opened that is not a database "
                        L"file.\r\"select [sql] from sqlite_master where [type] = 'table' and "
                        L"lower(name) = 'profilesettings' \": file is not a database.");
    EXPECT_TRUE(sounds.played.empty());
    EXPECT_TRUE(watched.beeps.empty());
    EXPECT_NE(IsWindowVisible(Form()), FALSE);

    // And the next click works as the first.
    ClickUnlock({{L"Open", Cancel()}});
    EXPECT_EQ(sounds.played, Sounds{TSystemSound::ssDefault});
}

// A file without the settings table: the critical-stop sound, heard out with the window already
// hidden, then the window is destroyed and the loop ends with status 0, so the program returns
// from its entry with every destructor run.
TEST_F(TMainFormTest, FileWithoutSettingsEndsTheLoopWithZeroAfterTheCriticalStop) {
    const std::string path = dir.File("profiles.db3");
    TRawDatabase(path).Exec("CREATE TABLE Other (x)");
    const std::string before = test::ReadFileBytes(path);
    HWND window = Form();
    HWND button = Button();
    bool visibleDuringWait = true;
    watched.duringWait = [&] {
        visibleDuringWait = IsWindowVisible(window) != FALSE;
        // A click that reaches the queue while the sound plays, as an impatient user's would.
        PostMessageW(button, BM_CLICK, 0, 0);
    };

    ClickUnlock({{L"Open", Choose(path)}});

    EXPECT_FALSE(visibleDuringWait);
    EXPECT_EQ(sounds.played, Sounds{TSystemSound::ssCriticalStop});
    EXPECT_EQ(watched.beeps, Beeps{MB_ICONERROR});
    EXPECT_EQ(sounds.finishCalls, 1);
    // A window still there would keep the loop below running for ever.
    ASSERT_EQ(IsWindow(window), FALSE);
    EXPECT_EQ(form->Handle(), nullptr);
    // The loop ends on the quit message with 0, and the click queued during the wait starts
    // nothing: no dialog, no further sound.
    EXPECT_EQ(TApplication().Run(window), 0);
    EXPECT_EQ(sounds.played, Sounds{TSystemSound::ssCriticalStop});
    EXPECT_EQ(test::ReadFileBytes(path), before);
}

// An error that escapes a click, from wherever it comes (here the sound after a cancel), is
// shown by the standard error report, with a dot added once, only after a character coded above
// "."; anything but a std::exception as an unknown error. No sound plays for it.
TEST_F(TMainFormTest, ErrorOfAClickIsReportedWithItsTextDottedOnce) {
    const struct {
        const char* what;
        std::function<void()> raise;
        std::wstring text;
    } cases[] = {
        {"a letter", [] { throw std::runtime_error("No sound server answered"); },
         L"No sound server answered."},
        {"a dot", [] { throw std::runtime_error("The disk is full."); }, L"The disk is full."},
        {"a parenthesis", [] { throw std::runtime_error("The disk is full (C:)"); },
         L"The disk is full (C:)"},
        {"beyond ASCII", [] { throw std::runtime_error("Z\xc3\xbcrich \xe6\x9d\xb1\xe4\xba\xac"); },
         L"Z\u00fcrich \u6771\u4eac."},
        {"not a std::exception", [] { throw 42; }, L"Unknown error."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sounds.fail = c.raise;
        TShownBox shown;

        ClickUnlock({{L"Open", Cancel()}, {kReportTitle, ReadAndClose(shown)}});

        ExpectReport(shown, c.text);
        EXPECT_TRUE(watched.beeps.empty());
        EXPECT_NE(IsWindowVisible(Form()), FALSE);
    }
    ClickUnlock({{L"Open", Cancel()}});
    EXPECT_EQ(watched.beeps, Beeps{MB_OK});
}

// What a person, another program or the system does while the window works, and a question put
// to the window from a thread of its own, as Windows asks before it calls a window "Not
// Responding".
enum TDuringWork {
    dwNothing,
    dwClick,
    dwAccessibilityPress,
    dwClose,
    dwStrayMessage,
    dwQuit,
    dwQueryEndSession
};

struct TProbe {
    HWND form;
    HWND button;
    TDuringWork act;
    int answers = 0;           // the questions answered so far
    bool done = false;         // the act is over
    bool pressedDown = false;  // the button went down under the click
    bool answered = false;     // the last question's answer
    bool hung = false;         // Windows took the window for hung at the last question
    bool busyCursor = false;   // the system's wait cursor showed at the last question
    LRESULT endSession = TRUE; // the window's answer to whether the session may end
};

// Asks the window, as Windows does before a logoff or a shutdown, whether the session may end.
LRESULT QueryEndSession(HWND window) {
    DWORD_PTR answer = TRUE;
    SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_NORMAL, 5000,
                        &answer);
    return static_cast<LRESULT>(answer);
}

DWORD WINAPI AskTheWindow(void* parameter) {
    auto& probe = *static_cast<TProbe*>(parameter);
    DWORD_PTR result = 0;
    probe.answered =
        SendMessageTimeoutW(probe.form, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &result) != 0;
    probe.hung = IsHungAppWindow(probe.form) != FALSE;
    CURSORINFO cursor{};
    cursor.cbSize = sizeof cursor;
    probe.busyCursor =
        GetCursorInfo(&cursor) != FALSE && cursor.hCursor == LoadCursorW(nullptr, IDC_WAIT);
    if (!probe.answered || probe.done) {
        return 0;
    }
    ++probe.answers;
    switch (probe.act) {
    case dwNothing:
        break;
    case dwClick:
        // The mouse's messages, as a click puts them in the window's queue: pressed at one
        // question, looked at and released at the next, as a button that took the press shows
        // it pushed.
        if (probe.answers == 1) {
            PostMessageW(probe.button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
            return 0;
        }
        probe.pressedDown = (SendMessageW(probe.button, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0;
        PostMessageW(probe.button, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
        break;
    case dwAccessibilityPress:
        SendMessageTimeoutW(probe.button, BM_CLICK, 0, 0, SMTO_NORMAL, 5000, &result);
        break;
    case dwClose: // as the close box, or the window manager's close under Wine
        PostMessageW(probe.form, WM_SYSCOMMAND, SC_CLOSE, 0);
        break;
    case dwStrayMessage: // a message of the application's range, as any program may post one
        PostMessageW(probe.form, WM_APP, 0, 0);
        break;
    case dwQuit: // as a framework, a plug-in or a tool may ask the thread to end
        PostThreadMessageW(GetWindowThreadProcessId(probe.form, nullptr), WM_QUIT, 0, 0);
        break;
    case dwQueryEndSession:
        probe.endSession = QueryEndSession(probe.form);
        break;
    }
    probe.done = true;
    return 0;
}

// A profile of a few hundred progress names on storage whose every sync takes a while: all
// through the unlock the window answers and is never hung; meanwhile a click does not even push
// the button, and neither it nor an accessibility tool's press starts anything, then or
// afterwards; a close, or a quit of the thread, ends the loop with 0 once the click is over; a
// message another program posts does not pass for the work's end; the window asks a logoff or a
// shutdown to wait, and lets it go once the work is over; every name ends "true".
TEST_F(TMainFormTest, WindowStaysAliveThroughALongUnlock) {
    constexpr int kNames = 200;
    const struct {
        const char* what;
        TDuringWork act;
    } cases[] = {
        {"left alone", dwNothing},
        {"clicked during the work", dwClick},
        {"pressed by an accessibility tool during the work", dwAccessibilityPress},
        {"closed during the work", dwClose},
        {"posted WM_APP by another program during the work", dwStrayMessage},
        {"asked to quit during the work", dwQuit},
        {"asked whether the session may end during the work", dwQueryEndSession},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (Form() == nullptr) {
            NewForm();
        }
        sounds.played.clear();
        const std::string path = dir.File("profiles.db3");
        std::filesystem::remove(path);
        test::WriteProgressProfile(path, kNames);

        int asked = 0;
        int answered = 0;
        bool hung = false;
        TProbe probe{Form(), Button(), c.act};
        {
            const test::TSlowStorage storage(std::chrono::milliseconds(2), 100, [&] {
                if (asked > answered) {
                    return; // the window did not answer before: its thread does the work itself
                }
                ++asked;
                const std::unique_ptr<void, TDeleter<CloseHandle>> thread(
                    CreateThread(nullptr, 0, &AskTheWindow, &probe, 0, nullptr));
                WaitForSingleObject(thread.get(), INFINITE);
                answered += probe.answered ? 1 : 0;
                hung = hung || probe.hung;
            });
            ClickUnlock({{L"Open", Choose(path)}});
        }

        EXPECT_GT(asked, 0);
        EXPECT_EQ(answered, asked);
        EXPECT_FALSE(hung);
        EXPECT_TRUE(probe.done) << "the act was never done";
        EXPECT_FALSE(probe.pressedDown);
        EXPECT_TRUE(probe.busyCursor);
        CURSORINFO cursor{};
        cursor.cbSize = sizeof cursor;
        GetCursorInfo(&cursor);
        EXPECT_NE(cursor.hCursor, LoadCursorW(nullptr, IDC_WAIT)) << "still the wait cursor";
        EXPECT_EQ(sounds.played, Sounds{TSystemSound::ssDefault});
        EXPECT_EQ(
            TRawDatabase(path).Rows("SELECT count(*) FROM ProfileSettings WHERE Value = 'true'"),
            std::vector<std::string>{std::to_string(kNames)});
        EXPECT_EQ(probe.endSession, c.act == dwQueryEndSession ? FALSE : TRUE)
            << "the answer to whether the session may end, during the work";
        ASSERT_NE(IsWindow(probe.form), FALSE);
        EXPECT_EQ(QueryEndSession(probe.form), TRUE) << "after the work";
        // The close waits in the queue until the click is over, and then ends the loop; so does
        // the quit, which is then the loop's only message.
        if (c.act == dwClose) {
            EXPECT_EQ(TApplication().Run(Form()), 0);
            EXPECT_EQ(form->Handle(), nullptr);
        }
        MSG quit{};
        const bool quitQueued = PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != FALSE;
        EXPECT_EQ(quitQueued, c.act == dwQuit) << "a quit waits in the queue";
        if (quitQueued) {
            EXPECT_EQ(quit.wParam, WPARAM{0});
        }
    }
}

// A window of the test's thread, the window's, that keeps the thread busy: handed a thread's
// handle in a posted message, it waits there until that thread has ended, so that what is
// posted meanwhile is still queued when the window next looks.
class THoldingWindow {
public:
    static constexpr UINT kHold = WM_APP + 1;

    THoldingWindow() {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = [](HWND window, UINT message, WPARAM wParam,
                                     LPARAM lParam) -> LRESULT {
            if (message != kHold) {
                return DefWindowProcW(window, message, wParam, lParam);
            }
            const std::unique_ptr<void, TDeleter<CloseHandle>> thread(
                reinterpret_cast<HANDLE>(wParam));
            WaitForSingleObject(thread.get(), INFINITE);
            return 0;
        };
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = kClassName;
        RegisterClassW(&windowClass);
        window_ = CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    }
    THoldingWindow(const THoldingWindow&) = delete;
    THoldingWindow& operator=(const THoldingWindow&) = delete;
    THoldingWindow(THoldingWindow&&) = delete;
    THoldingWindow& operator=(THoldingWindow&&) = delete;
    ~THoldingWindow() {
        DestroyWindow(window_);
        UnregisterClassW(kClassName, GetModuleHandleW(nullptr));
    }

    // Called on the thread to wait for: the window's thread waits, once it takes the message,
    // until the calling thread has ended.
    void HoldUntilThisThreadEnds() const {
        HANDLE self = OpenThread(SYNCHRONIZE, FALSE, GetCurrentThreadId());
        PostMessageW(window_, kHold, reinterpret_cast<WPARAM>(self), 0);
    }

private:
    static constexpr const wchar_t* kClassName = L"THoldingWindow";
    HWND window_ = nullptr;
};

// A click on the button queued while the work still runs, but taken up only once its thread has
// ended (the window's thread busy meanwhile), is dropped with the rest of the work's input: it
// is not left in the queue, where the loop would take it as a new press.
TEST_F(TMainFormTest, ClickQueuedAsTheWorkEndsIsDropped) {
    const std::string path = dir.File("profiles.db3");
    test::WriteProgressProfile(path, 50);
    const THoldingWindow holder;
    HWND button = Button();
    test::TFaultVfs storage;
    int syncs = 0;
    storage.beforeOperation = [&](test::TFileOp op, int /*level*/) {
        if (op == test::TFileOp::foSync && ++syncs == 20) {
            holder.HoldUntilThisThreadEnds();
            PostMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
            PostMessageW(button, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
        }
    };

    ClickUnlock({{L"Open", Choose(path)}});

    EXPECT_GT(syncs, 20) << "the click was not posted while the work still ran";
    MSG left{};
    EXPECT_EQ(PeekMessageW(&left, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE), FALSE)
        << "the click is still queued";
    EXPECT_EQ(sounds.played, Sounds{TSystemSound::ssDefault});
    EXPECT_EQ(TRawDatabase(path).Rows("SELECT count(*) FROM ProfileSettings WHERE Value = 'true'"),
              std::vector<std::string>{"50"});
}

// A quit asked for during a work that then fails waits until the report is read: the box stays
// until its OK, and the loop then ends with 0. (A quit in the queue would close the box at once.)
TEST_F(TMainFormTest, QuitDuringTheWorkWaitsUntilItsReportIsRead) {
    const std::string path = dir.File("profiles.db3");
    test::WriteProgressProfile(path, 50);
    test::TFaultVfs storage;
    const DWORD windowThread = GetCurrentThreadId();
    int syncs = 0;
    storage.beforeOperation = [&](test::TFileOp op, int /*level*/) {
        if (op == test::TFileOp::foSync && ++syncs == 20) {
            PostThreadMessageW(windowThread, WM_QUIT, 0, 0);
            // This sync, counted from here, is the one that fails.
            storage.Reset(1);
        }
    };
    TShownBox shown;

    ClickUnlock({{L"Open", Choose(path)}, {kReportTitle, ReadAndClose(shown)}});

    EXPECT_EQ(shown.title, kReportTitle);
    EXPECT_NE(shown.text.find(L"disk I/O error"), std::wstring::npos) << Utf8FromWide(shown.text);
    EXPECT_TRUE(sounds.played.empty());
    MSG quit{};
    ASSERT_NE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE), FALSE) << "no quit";
    EXPECT_EQ(quit.wParam, WPARAM{0});
}

TEST_F(TMainFormTest, ReportConvertsItsMessageFromUtf8) {
    TShownBox shown;
    TAnswerer answerer({{kReportTitle, ReadAndClose(shown)}});
    TApplication::ShowError(Form(), "Failed to open database \"C:\\Z\xc3\xbcrich\\profiles.db3\" : "
                                    "unable to open database file");
    ASSERT_EQ(answerer.Wait(), "");
    EXPECT_EQ(shown.text,
              L"Failed to open database \"C:\\Z\u00fcrich\\profiles.db3\" : unable to open "
              L"database file.");
}

} // namespace
} // namespace quendrill
