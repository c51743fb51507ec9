// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <stop_token>
#include <string>
#include <vector>

namespace quendrill {

// Where a Linux player's profiles lie: in the Wine prefixes of Steam's Proton (every Steam
// library), plain Wine, Bottles, Heroic and Lutris, in the games' install folders and in Steam
// Cloud's folders, all found from these two.
struct TProfileSearchRoots {
    std::filesystem::path home;       // the user's home folder
    std::filesystem::path winePrefix; // WINEPREFIX, empty when it is not set
};

// A folder that holds a file named exactly profiles.db3.
struct TProfileFolder {
    std::filesystem::path folder; // symlinks resolved
    // The game the folder belongs to, where the folder's own name does not say it: the name its
    // launcher gives the game, or else the nearest folder above it that names one. Empty when
    // the folder's name says it, or nothing else does. UTF-8, as Steam writes it, or a folder's
    // name as the file system has it.
    std::string game = {};

    bool operator==(const TProfileFolder&) const = default;
};

struct TFoundProfileFolders {
    // The most recently modified profile first, at most kOfferedProfileFolders of them.
    std::vector<TProfileFolder> folders;
    std::size_t listed = 0; // folders listed (or tried), never more than the cap
};

inline constexpr std::size_t kOfferedProfileFolders = 8;
// How far below the folders where games keep their saves a profile is looked for.
inline constexpr int kProfileDepth = 4;
// The cap on the folders listed in one search; docs/performance.md says how it was chosen.
inline constexpr std::size_t kMaxListedFolders = 100000;

// Lists folders, and reads Steam's list of its libraries and the manifests of the games with a
// Proton prefix or a Steam Cloud folder; reads no other file and writes nothing. Looks, in each
// prefix, in every Wine user's Documents, AppData (Roaming, Local, LocalLow) and Saved Games,
// the public Documents, ProgramData and the games installed in the prefix; outside them, in
// the install folders of Steam's Proton games and of Heroic's games, and in Steam Cloud's
// folder of each game. A profile is found up to kProfileDepth folders below each of those; in
// a game's own install folder or Steam Cloud folder, in that folder too.
// The folders where saves are kept are all searched before the games' install folders, each
// part breadth first, so a cap reached ends the search in the deepest folders of the largest
// installs; savesSearched, when given, is called in between with the folders found by then,
// when there are any, so that they can be offered before the installs are searched. Each folder is
// listed once, whichever paths reach it (links, bind mounts, spellings that a case-insensitive file
// system takes for one). Folders that cannot be read, vanish meanwhile or loop through symlinks are
// skipped silently. A stop request, or the cap on the folders listed, ends it early with what was
// found until then.
TFoundProfileFolders FindProfileFolders(
    const TProfileSearchRoots& roots, const std::stop_token& stop,
    std::size_t maxListed = kMaxListedFolders,
    const std::function<void(const std::vector<TProfileFolder>&)>& savesSearched = {});

} // namespace quendrill
