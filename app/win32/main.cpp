// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#include "app/win32/DllSearch.h"
#include "app/win32/MainUnit.h"
#include "app/win32/TApplication.h"
#include "app/win32/TMessageBeepSounds.h"

#include <exception>

namespace {

// Runs before wWinMain and before the runtime's own constructors, whose priority is the default:
// GCC's stack protector sets up its canary in one of those, through the system's cryptographic
// provider, which loads further DLLs by name.
[[gnu::constructor(101)]] void RestrictDllSearchFirst() {
    quendrill::RestrictDllSearchToSystemFolder();
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE /*previous*/, PWSTR /*commandLine*/, int show) {
    try {
        quendrill::TApplication application;
        quendrill::TMessageBeepSounds sounds;
        quendrill::TMainForm MainForm(instance, sounds);
        ShowWindow(MainForm.Handle(), show);
        return application.Run(MainForm.Handle());
    } catch (const std::exception& e) {
        // Only the window's creation can fail here; every click's failure is reported by the
        // window itself.
        quendrill::TApplication::ShowError(nullptr, e.what());
        return 1;
    }
}
