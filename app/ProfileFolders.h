// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <filesystem>
#include <stop_token>
#include <vector>

namespace quendrill {

// Where a Linux player's profiles lie: in the Wine prefixes of Steam's Proton (every Steam
// library), plain Wine, Bottles, Heroic and Lutris, all found from these two.
struct TProfileSearchRoots {
    std::filesystem::path home;       // the user's home folder
    std::filesystem::path winePrefix; // WINEPREFIX, empty when it is not set
};

struct TFoundProfileFolders {
    // The folders that hold a file named exactly profiles.db3, symlinks resolved, the most
    // recently modified profile first, at most kOfferedProfileFolders of them.
    std::vector<std::filesystem::path> folders;
    std::size_t listed = 0; // folders listed (or tried), never more than the cap
};

inline constexpr std::size_t kOfferedProfileFolders = 8;
// A home with a few hundred prefixes lists some ten thousand folders; the cap only bounds a
// pathological one (a huge game folder linked into a prefix, say).
inline constexpr std::size_t kMaxListedFolders = 100000;

// Lists folders and reads Steam's own list of its libraries; reads no other file and writes
// nothing. Each folder is listed once, whichever paths reach it (links, bind mounts, spellings
// that a case-insensitive file system takes for one). Folders that cannot be read, vanish
// meanwhile or loop through symlinks are skipped silently. A stop request, or the cap on the
// folders listed, ends it early with what was found until then.
TFoundProfileFolders FindProfileFolders(const TProfileSearchRoots& roots,
                                        const std::stop_token& stop,
                                        std::size_t maxListed = kMaxListedFolders);

} // namespace quendrill
