// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace quendrill {

// What the profile search reads of Steam's own small text files, written in Valve's KeyValues
// form: libraryfolders.vdf, the list of Steam's libraries, and appmanifest_<appid>.acf, one
// installed game of a library.

// The absolute library paths that libraryfolders.vdf names.
std::vector<std::filesystem::path> LibraryPaths(std::string_view vdf);

// An installed game as its appmanifest names it; empty where the file does not say.
struct TAppManifest {
    std::string name;       // the game's name as Steam shows it, UTF-8
    std::string installDir; // its folder in the library's steamapps/common
};

TAppManifest ReadAppManifest(std::string_view acf);

// The start of a small text file of Steam's; empty when it cannot be read. No file of Steam's
// that is read here comes near the bound, so a larger one is not Steam's and is read no further.
std::string ReadSteamFile(const std::filesystem::path& path);

} // namespace quendrill
