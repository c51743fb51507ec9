// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#include "app/win32/WideText.h"
#include "profile/UnlockProfile.h"

#include "support/SmallProfile.h"
#include "support/TRawDatabase.h"
#include "support/TTempDir.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

namespace quendrill {
namespace {

using namespace std::string_literals;

TEST(WideText, ConvertsBothWaysWithoutLoss) {
    const struct {
        std::wstring wide;
        std::string utf8;
    } cases[] = {
        {L"", ""},
        {L"Z:\\saves\\profiles.db3", "Z:\\saves\\profiles.db3"},
        {L"C:\\Users\\J\u00fcrgen\\\u6771\u4eac",
         "C:\\Users\\J\xc3\xbcrgen\\\xe6\x9d\xb1\xe4\xba\xac"},
        {L"\U0001F3C1 finish", "\xf0\x9f\x8f\x81 finish"}, // a surrogate pair in UTF-16
        {L"a\0b"s, "a\0b"s},                               // the length counts, not a NUL
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8FromWide(c.wide), c.utf8) << c.utf8;
        EXPECT_EQ(WideFromUtf8(c.utf8), c.wide) << c.utf8;
    }
}

TEST(WideText, InvalidUnitsBecomeReplacementCharactersAndTheRestStays) {
    // Bytes that are not UTF-8 can reach an error message from a profile's own names.
    EXPECT_EQ(WideFromUtf8("bad \xff byte"), L"bad \ufffd byte");
    // A lone surrogate is a valid file name on Windows but has no UTF-8 form.
    EXPECT_EQ(Utf8FromWide(L"lone \xd800 half"s), "lone \xef\xbf\xbd half");
}

// The path the window hands over: a profile in a folder whose name is not ASCII, as the dialog
// returns it in UTF-16, reaches SQLite in UTF-8 and is unlocked in place.
TEST(WideText, ProfileInAFolderWithNonAsciiNameIsUnlocked) {
    const test::TTempDir dir;
    const std::filesystem::path folder = dir.Path() / L"J\u00fcrgen \u6771\u4eac";
    ASSERT_NE(CreateDirectoryW(folder.c_str(), nullptr), FALSE);
    const std::string path = Utf8FromWide((folder / L"profiles.db3").native());
    test::WriteSmallProfile(path);

    EXPECT_EQ(UnlockProfile(path), TUnlockResult::urUnlocked);

    EXPECT_TRUE(std::filesystem::exists(folder / L"profiles.db3"));
    EXPECT_EQ(test::TRawDatabase(path).Rows("SELECT Value FROM ProfileSettings ORDER BY rowid"),
              (std::vector<std::string>{"true", "7"}));
}

} // namespace
} // namespace quendrill
