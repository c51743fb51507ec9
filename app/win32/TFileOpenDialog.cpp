// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#include "app/win32/TFileOpenDialog.h"

#include <commdlg.h>

#include <string_view>
#include <vector>

namespace quendrill {

namespace {

using namespace std::string_view_literals;

// One entry whose description is its pattern; the literal's own terminator ends the list.
constexpr std::wstring_view kFilter = L"profiles.db3\0profiles.db3\0"sv;

// Room for the longest path Windows knows, so no choice is refused for its length.
constexpr std::size_t kMaxPath = 32768;

} // namespace

std::optional<std::wstring> TFileOpenDialog::Execute(HWND owner) {
    std::vector<wchar_t> buffer(kMaxPath, L'\0');
    fileName_.copy(buffer.data(), buffer.size() - 1);

    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = kFilter.data();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = buffer.data();
    dialog.nMaxFile = static_cast<DWORD>(buffer.size());
    // Only an existing file is taken: for a mistyped name or folder the dialog itself says that
    // it does not exist and stays open, where the database engine would create a new empty file.
    // Otherwise the dialog's defaults: no title or initial folder of its own, no default
    // extension, the read-only check box hidden, the dialog resizable.
    dialog.Flags =
        OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;

    if (!comdlg32_) {
        comdlg32_.emplace(L"comdlg32.dll");
    }
    const auto getOpenFileName = comdlg32_->Find<decltype(GetOpenFileNameW)>("GetOpenFileNameW");
    // A dialog that fails to open is taken as a cancel, as the user sees no choice made either.
    if (getOpenFileName(&dialog) == FALSE) {
        return std::nullopt;
    }
    fileName_ = buffer.data();
    return fileName_;
}

} // namespace quendrill
