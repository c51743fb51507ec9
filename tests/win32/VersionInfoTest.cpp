// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

// The built program's version details, read back through the Win32 version API as Explorer's
// Properties read them, and its manifest's identity, against the version project() gives. The
// test runs in the build folder, beside the program.
#include "app/win32/WideText.h"
#include "sqlite/TDeleter.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <cwchar>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace quendrill {
namespace {

constexpr const wchar_t* kProgram = L"Quendrill.exe";

std::wstring ProgramPath() {
    std::wstring path(32768, L'\0');
    path.resize(GetFullPathNameW(kProgram, static_cast<DWORD>(path.size()), path.data(), nullptr));
    return path;
}

// The project's version in four numbers, the missing ones 0, as Windows keeps a file version.
std::vector<std::uint16_t> ProjectVersionNumbers() {
    std::vector<std::uint16_t> numbers;
    std::istringstream parts(QUENDRILL_PROJECT_VERSION);
    std::string part;
    while (std::getline(parts, part, '.')) {
        numbers.push_back(static_cast<std::uint16_t>(std::stoul(part)));
    }
    numbers.resize(4, 0);
    return numbers;
}

// The program's whole version resource, as GetFileVersionInfoW copies it.
std::vector<BYTE> VersionResource() {
    const std::wstring path = ProgramPath();
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    if (size == 0) {
        ADD_FAILURE() << "no version resource in " << Utf8FromWide(path) << ", error "
                      << GetLastError();
        return {};
    }
    std::vector<BYTE> data(size);
    if (GetFileVersionInfoW(path.c_str(), 0, size, data.data()) == FALSE) {
        ADD_FAILURE() << "GetFileVersionInfoW failed, error " << GetLastError();
        return {};
    }
    return data;
}

// The value at the resource's sub-block path, empty when it has none.
std::wstring_view Query(std::vector<BYTE>& resource, const std::wstring& path) {
    void* value = nullptr;
    UINT length = 0;
    if (resource.empty() ||
        VerQueryValueW(resource.data(), path.c_str(), &value, &length) == FALSE || length == 0) {
        return {};
    }
    return {static_cast<const wchar_t*>(value), length};
}

TEST(VersionInfoTest, NumbersAreTheProjectVersion) {
    std::vector<BYTE> resource = VersionResource();
    void* value = nullptr;
    UINT length = 0;
    ASSERT_FALSE(resource.empty());
    ASSERT_NE(VerQueryValueW(resource.data(), L"\\", &value, &length), FALSE);
    ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
    const auto& fixed = *static_cast<const VS_FIXEDFILEINFO*>(value);
    EXPECT_EQ(fixed.dwSignature, 0xFEEF04BDU);

    const std::vector<std::uint16_t> numbers = ProjectVersionNumbers();
    const DWORD high = MAKELONG(numbers[1], numbers[0]);
    const DWORD low = MAKELONG(numbers[3], numbers[2]);
    EXPECT_EQ(fixed.dwFileVersionMS, high);
    EXPECT_EQ(fixed.dwFileVersionLS, low);
    EXPECT_EQ(fixed.dwProductVersionMS, high);
    EXPECT_EQ(fixed.dwProductVersionLS, low);
    // A released program: no debug, pre-release or private build flags.
    EXPECT_EQ(fixed.dwFileFlags & fixed.dwFileFlagsMask, 0U);
    EXPECT_EQ(fixed.dwFileOS, static_cast<DWORD>(VOS_NT_WINDOWS32));
    EXPECT_EQ(fixed.dwFileType, static_cast<DWORD>(VFT_APP));
}

struct TDetail {
    const wchar_t* name;
    std::wstring value;
};

void PrintTo(const TDetail& detail, std::ostream* out) {
    *out << Utf8FromWide(detail.name);
}

class VersionDetailTest : public testing::TestWithParam<TDetail> {};

// Each text of Properties > Details, looked up through the language the resource lists first,
// as Explorer looks it up.
TEST_P(VersionDetailTest, ReadsAsExpected) {
    std::vector<BYTE> resource = VersionResource();
    const std::wstring_view translations = Query(resource, L"\\VarFileInfo\\Translation");
    ASSERT_GE(translations.size() * sizeof(wchar_t), 2 * sizeof(WORD));
    const auto* language = reinterpret_cast<const WORD*>(translations.data());
    EXPECT_EQ(language[0], 0x0409) << "US English";
    EXPECT_EQ(language[1], 1200) << "Unicode";

    wchar_t block[32] = {};
    swprintf(block, 32, L"\\StringFileInfo\\%04x%04x\\", language[0], language[1]);
    std::wstring_view text = Query(resource, block + std::wstring(GetParam().name));
    // The length counts the terminating null.
    if (!text.empty() && text.back() == L'\0') {
        text.remove_suffix(1);
    }
    EXPECT_EQ(Utf8FromWide(text), Utf8FromWide(GetParam().value)) << Utf8FromWide(GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(
    Details, VersionDetailTest,
    testing::Values(TDetail{L"FileDescription", L"Quendrill"},
                    TDetail{L"ProductName", L"Quendrill"},
                    TDetail{L"CompanyName", L"The Quendrill developers"},
                    TDetail{L"LegalCopyright", L"Copyright (c) 2026 The Quendrill developers"},
                    TDetail{L"OriginalFilename", L"Quendrill.exe"},
                    TDetail{L"InternalName", L"Quendrill"},
                    TDetail{L"FileVersion", WideFromUtf8(QUENDRILL_PROJECT_VERSION)},
                    TDetail{L"ProductVersion", WideFromUtf8(QUENDRILL_PROJECT_VERSION)}),
    [](const testing::TestParamInfo<TDetail>& info) { return Utf8FromWide(info.param.name); });

// The manifest names the program with the same version, in four numbers; it runs with the rights
// of the user who starts it, and with version 6 of the common controls.
TEST(VersionInfoTest, ManifestIdentityHasTheProjectVersion) {
    const std::unique_ptr<std::remove_pointer_t<HMODULE>, TDeleter<FreeLibrary>> program(
        LoadLibraryExW(ProgramPath().c_str(), nullptr,
                       LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
    ASSERT_NE(program, nullptr) << "error " << GetLastError();
    HRSRC found = FindResourceW(program.get(), MAKEINTRESOURCEW(1), RT_MANIFEST);
    ASSERT_NE(found, nullptr) << "no manifest";
    const HGLOBAL loaded = LoadResource(program.get(), found);
    ASSERT_NE(loaded, nullptr);
    const std::string_view manifest(static_cast<const char*>(LockResource(loaded)),
                                    SizeofResource(program.get(), found));

    const std::vector<std::uint16_t> numbers = ProjectVersionNumbers();
    std::ostringstream identity;
    identity << R"(name="Quendrill" version=")" << numbers[0] << '.' << numbers[1] << '.'
             << numbers[2] << '.' << numbers[3] << '"';
    for (const std::string& wanted :
         {identity.str(), std::string(R"(requestedExecutionLevel level="asInvoker")"),
          std::string(R"(name="Microsoft.Windows.Common-Controls" version="6.0.0.0")")}) {
        EXPECT_NE(manifest.find(wanted), std::string_view::npos) << wanted << " not in\n"
                                                                 << manifest;
    }
}

} // namespace
} // namespace quendrill
