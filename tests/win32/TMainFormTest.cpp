// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

// The Win32 window with its real controls, dialogs and message boxes on a real display. Modal
// windows are answered from a thread of their own, as a user would answer them, while the
// window's thread waits inside their message loops.
#include "app/win32/MainUnit.h"
#include "app/win32/TApplication.h"
#include "app/win32/WideText.h"

#include "support/Files.h"
#include "support/TRawDatabase.h"
#include "support/TRecordingSounds.h"
#include "support/TTempDir.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <commdlg.h>
#include <dlgs.h>

#include <atomic>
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

// One modal window to wait for, by its title, and what to do with it; stays when the act leaves
// the window up, as a dialog that refuses a name does.
struct TAnswer {
    std::wstring title;
    std::function<void(HWND)> act;
    bool stays = false;
};

// Answers modal windows in order from a thread of its own; each answer waits (at most ten
// seconds) for its window to appear, acts, and waits for the window to go unless it stays.
class TAnswerer {
public:
    explicit TAnswerer(std::vector<TAnswer> answers) : answers_(std::move(answers)) {
        thread_.reset(CreateThread(nullptr, 0, &TAnswerer::Run, this, 0, nullptr));
    }
    TAnswerer(const TAnswerer&) = delete;
    TAnswerer& operator=(const TAnswerer&) = delete;
    TAnswerer(TAnswerer&&) = delete;
    TAnswerer& operator=(TAnswerer&&) = delete;
    ~TAnswerer() { Wait(); }

    // Waits for the thread; how many windows were answered.
    int Wait() {
        if (thread_) {
            WaitForSingleObject(thread_.get(), INFINITE);
            thread_.reset();
        }
        return answered_;
    }

private:
    struct THandleCloser {
        void operator()(HANDLE handle) const noexcept { CloseHandle(handle); }
    };

    static HWND WaitFor(const std::wstring& title) {
        for (int tries = 0; tries < 500; ++tries) {
            HWND window = FindWindowW(L"#32770", title.c_str());
            if (window != nullptr && IsWindowVisible(window) != FALSE) {
                return window;
            }
            Sleep(20);
        }
        return nullptr;
    }

    static DWORD WINAPI Run(void* self) {
        auto* answerer = static_cast<TAnswerer*>(self);
        for (const TAnswer& answer : answerer->answers_) {
            HWND window = WaitFor(answer.title);
            if (window == nullptr) {
                break;
            }
            answer.act(window);
            while (!answer.stays && IsWindow(window) != FALSE) {
                Sleep(20);
            }
            ++answerer->answered_;
        }
        return 0;
    }

    std::vector<TAnswer> answers_;
    std::atomic<int> answered_{0};
    std::unique_ptr<void, THandleCloser> thread_;
};

void Press(HWND dialog, int button) {
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
}

// Types a file name into the open-file dialog and presses Open.
std::function<void(HWND)> Choose(const std::string& path) {
    return [name = WideFromUtf8(path)](HWND dialog) {
        // The explorer-style dialog's name box; the newer template names its combo box.
        HWND box = GetDlgItem(dialog, edt1);
        if (box == nullptr) {
            box = GetDlgItem(dialog, cmb13);
        }
        SetWindowTextW(box, name.c_str());
        Press(dialog, IDOK);
    };
}

std::function<void(HWND)> Cancel() {
    return [](HWND dialog) { Press(dialog, IDCANCEL); };
}

// Reads the text of a message box into shown and presses OK.
std::function<void(HWND)> ReadAndClose(std::wstring& shown) {
    return [&shown](HWND box) {
        shown.resize(1024);
        shown.resize(static_cast<std::size_t>(
            GetDlgItemTextW(box, kMessageBoxTextId, shown.data(), static_cast<int>(shown.size()))));
        Press(box, IDOK);
    };
}

// Hands the sounds on to be recorded, and runs duringWait while the window waits for a sound to
// be heard: to look at the window then, or to queue input for it.
class TWatchedSounds final : public TSystemSounds {
public:
    explicit TWatchedSounds(TSystemSounds& recorder) : recorder_(recorder) {}

    void Play(TSystemSound sound) override { recorder_.Play(sound); }
    void Finish(std::chrono::milliseconds limit) override {
        recorder_.Finish(limit);
        if (duringWait) {
            duringWait();
        }
    }

    std::function<void()> duringWait;

private:
    TSystemSounds& recorder_;
};

class TMainFormTest : public ::testing::Test {
protected:
    void SetUp() override {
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
        const std::size_t expected = answers.size();
        TAnswerer answerer(std::move(answers));
        SendMessageW(Button(), BM_CLICK, 0, 0);
        EXPECT_EQ(answerer.Wait(), static_cast<int>(expected)) << "a modal window did not appear";
    }

    void CreateProfile(const std::string& path) {
        TRawDatabase db(path);
        db.Exec("CREATE TABLE ProfileSettings (Name TEXT, Value TEXT);"
                "INSERT INTO ProfileSettings VALUES ('CarUnlocked_1', 'false'), ('Volume', '7')");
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

TEST_F(TMainFormTest, CancelPlaysTheDefaultSound) {
    ClickUnlock({{L"Open", Cancel()}});
    EXPECT_EQ(sounds.played, Sounds{TSystemSound::ssDefault});
    EXPECT_NE(IsWindow(Form()), FALSE);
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
        std::wstring shown;

        // The refusal is a message box over the dialog, without a title.
        ClickUnlock({{L"Open", Choose(c.path.string()), /*stays=*/true},
                     {L"", ReadAndClose(shown)},
                     {L"Open", Cancel()}});

        EXPECT_EQ(shown, c.message);
        EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
        EXPECT_EQ(sounds.played, Sounds{TSystemSound::ssDefault});
        EXPECT_NE(IsWindowVisible(Form()), FALSE);
    }
    // And the window takes the next click.
    ClickUnlock({{L"Open", Cancel()}});
    EXPECT_EQ(sounds.played, (Sounds{TSystemSound::ssDefault, TSystemSound::ssDefault}));
}

TEST_F(TMainFormTest, ChosenProfileIsUnlockedWithTheDefaultSound) {
    const std::string path = dir.File("profiles.db3");
    CreateProfile(path);

    ClickUnlock({{L"Open", Choose(path)}});

    EXPECT_EQ(Values(path), (std::vector<std::string>{"true", "7"}));
    EXPECT_EQ(sounds.played, Sounds{TSystemSound::ssDefault});
}

TEST_F(TMainFormTest, DialogOffersTheLastChosenFileAgain) {
    const std::string path = dir.File("profiles.db3");
    CreateProfile(path);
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
    std::wstring shown;

    ClickUnlock({{L"Open", Choose(path)}, {kReportTitle, ReadAndClose(shown)}});

    // The database layer's bare carriage returns reach the box as they are, and a dot ends it.
    EXPECT_EQ(shown, L"Error executing SQL.\rError [26]: File opened that is not a database "
                     L"file.\r\"select [sql] from sqlite_master where [type] = 'table' and "
                     L"lower(name) = 'profilesettings' \": file is not a database.");
    EXPECT_TRUE(sounds.played.empty());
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

TEST_F(TMainFormTest, ReportConvertsItsMessageFromUtf8) {
    std::wstring shown;
    TAnswerer answerer({{kReportTitle, ReadAndClose(shown)}});
    TApplication::ShowError(Form(), "Failed to open database \"C:\\Z\xc3\xbcrich\\profiles.db3\" : "
                                    "unable to open database file");
    ASSERT_EQ(answerer.Wait(), 1);
    EXPECT_EQ(shown, L"Failed to open database \"C:\\Z\u00fcrich\\profiles.db3\" : unable to open "
                     L"database file.");
}

} // namespace
} // namespace quendrill
