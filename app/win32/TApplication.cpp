// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#include "app/win32/TApplication.h"

#include "app/ErrorReport.h"
#include "app/win32/WideText.h"

#include <commctrl.h>

#include <exception>
#include <string>

namespace quendrill {

namespace {

// The program file's full path, however long it is.
std::wstring ProgramPath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

} // namespace

TApplication::TApplication() {
    // The manifest asks for version 6 of the common controls; they draw themed only once
    // registered.
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
}

int TApplication::Run(HWND mainWindow) {
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        // The dialog manager's keyboard: Tab, and Space or Return on the focused button.
        if (IsDialogMessageW(mainWindow, &message) == FALSE) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    return static_cast<int>(message.wParam);
}

void TApplication::ShowError(HWND owner, std::string_view message) noexcept {
    try {
        // The database layer separates its lines with bare carriage returns, which the box
        // shows as line breaks.
        const std::wstring text = WideFromUtf8(ErrorReportText(std::string(message)));
        const std::wstring title = WideFromUtf8(ApplicationTitle(Utf8FromWide(ProgramPath())));
        MessageBoxW(owner, text.c_str(), title.c_str(), MB_ICONERROR | MB_OK);
    } catch (...) {
        // Only memory can run out here, and then no report can be shown at all.
    }
}

void TApplication::ShowCurrentError(HWND owner) noexcept {
    try {
        throw;
    } catch (const std::exception& e) {
        ShowError(owner, e.what());
    } catch (...) {
        ShowError(owner, "Unknown error");
    }
}

} // namespace quendrill
