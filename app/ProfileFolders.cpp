// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#include "app/ProfileFolders.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

namespace quendrill {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kProfileName = "profiles.db3";
// libraryfolders.vdf is a few hundred bytes; anything far larger is not Steam's.
constexpr std::streamsize kMaxVdfBytes = 1 << 20;

// Where Steam keeps itself: the native package's places (the last three are the links it
// makes), the Flatpak's and the Snap's.
constexpr std::array kSteamRoots = {
    ".local/share/Steam",
    ".steam/steam",
    ".steam/root",
    ".steam/debian-installation",
    ".var/app/com.valvesoftware.Steam/.local/share/Steam",
    ".var/app/com.valvesoftware.Steam/data/Steam",
    "snap/steam/common/.local/share/Steam",
};
// Older Steam spelt its folder with capitals.
constexpr std::array kSteamApps = {"steamapps", "SteamApps"};
// The folders of a Wine user where Windows games keep their saves.
constexpr std::array kSaveBases = {
    "Documents",     "My Documents",     "AppData/Roaming",
    "AppData/Local", "Application Data", "Local Settings/Application Data",
};

// The quoted and bare strings of a KeyValues text, as Steam writes its .vdf files, each marked
// whether it opens or closes a block instead.
struct TVdfToken {
    enum TKind { vkString, vkOpen, vkClose } kind;
    std::string text;
};

std::vector<TVdfToken> VdfTokens(std::string_view text) {
    std::vector<TVdfToken> tokens;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (std::isspace(static_cast<unsigned char>(c)) != 0) {
            ++i;
        } else if (text.substr(i, 2) == "//") {
            i = text.find('\n', i);
        } else if (c == '{' || c == '}') {
            tokens.push_back({c == '{' ? TVdfToken::vkOpen : TVdfToken::vkClose, {}});
            ++i;
        } else if (c == '"') {
            std::string value;
            for (++i; i < text.size() && text[i] != '"'; ++i) {
                if (text[i] == '\\' && i + 1 < text.size()) {
                    ++i; // Steam escapes the backslash and the quote
                }
                value += text[i];
            }
            tokens.push_back({TVdfToken::vkString, std::move(value)});
            ++i;
        } else {
            const std::size_t end = text.find_first_of(" \t\r\n{}\"", i);
            tokens.push_back({TVdfToken::vkString, std::string(text.substr(i, end - i))});
            i = end;
        }
    }
    return tokens;
}

bool IsNumber(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) != 0;
    });
}

// The absolute library paths that libraryfolders.vdf names: today's form gives each library a
// numbered block with a "path" key, the older one a numbered key whose value is the path.
std::vector<fs::path> LibraryPaths(std::string_view vdf) {
    const std::vector<TVdfToken> tokens = VdfTokens(vdf);
    std::vector<fs::path> paths;
    for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
        const TVdfToken& key = tokens[i];
        const TVdfToken& value = tokens[i + 1];
        if (key.kind != TVdfToken::vkString || value.kind != TVdfToken::vkString) {
            continue;
        }
        const bool isPath =
            key.text.size() == 4 &&
            std::equal(key.text.begin(), key.text.end(), "path", [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) == b;
            });
        if ((isPath || IsNumber(key.text)) && fs::path(value.text).is_absolute()) {
            paths.emplace_back(value.text);
        }
        ++i; // the value is no key
    }
    return paths;
}

// A folder's identity on disk, the same whichever path reaches it: through symlinks, a bind
// mount, or another spelling of its name on a file system that ignores case (FAT and exFAT
// cards, casefolded ext4), where "steamapps" and "SteamApps" are one folder.
using TFolderId = std::pair<dev_t, ino_t>; // its device and its inode

std::optional<TFolderId> FolderId(const fs::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
        return std::nullopt;
    }
    return TFolderId(status.st_dev, status.st_ino);
}

class TSearch {
public:
    TSearch(std::stop_token stop, std::size_t maxListed)
        : stop_(std::move(stop)), maxListed_(maxListed) {}

    [[nodiscard]] bool Ended() const { return stop_.stop_requested() || listed_ >= maxListed_; }
    [[nodiscard]] std::size_t Listed() const { return listed_; }

    // The entries of folder; none once the search has ended, when the folder cannot be read, or
    // when it was listed before under whatever path.
    std::vector<fs::directory_entry> List(const fs::path& folder) {
        std::vector<fs::directory_entry> entries;
        if (Ended()) {
            return entries;
        }
        ++listed_;
        const std::optional<TFolderId> id = FolderId(folder);
        if (!id || !listedIds_.insert(*id).second) {
            return entries;
        }
        std::error_code error;
        for (fs::directory_iterator it(folder, error), end; !error && it != end;
             it.increment(error)) {
            entries.push_back(*it);
        }
        return entries;
    }

    // The folders in folder, symlinks to folders included.
    std::vector<fs::path> Subfolders(const fs::path& folder) {
        std::vector<fs::path> folders;
        for (const fs::directory_entry& entry : List(folder)) {
            std::error_code error;
            if (entry.is_directory(error)) {
                folders.push_back(entry.path());
            }
        }
        return folders;
    }

    // Adds the folder at path to seen; false when it is not a folder or was seen before.
    static bool FirstVisit(const fs::path& path, std::set<TFolderId>& seen) {
        const std::optional<TFolderId> id = FolderId(path);
        return id && seen.insert(*id).second;
    }

    void ScanPrefix(const fs::path& prefix) {
        for (const fs::path& user : Subfolders(prefix / "drive_c" / "users")) {
            if (user.filename().native() == "Public") {
                continue; // shared by every user of the prefix; no game saves there
            }
            for (const char* base : kSaveBases) {
                for (const fs::path& game : Subfolders(user / base)) {
                    for (const fs::path& inner : ScanForProfile(game)) {
                        (void)ScanForProfile(inner);
                    }
                }
            }
        }
    }

    // Notes folder when it holds a profile; returns its subfolders.
    std::vector<fs::path> ScanForProfile(const fs::path& folder) {
        std::vector<fs::path> folders;
        for (const fs::directory_entry& entry : List(folder)) {
            std::error_code error;
            if (entry.path().filename().native() == kProfileName) {
                if (entry.is_regular_file(error)) {
                    Found(folder, entry);
                }
            } else if (entry.is_directory(error)) {
                folders.push_back(entry.path());
            }
        }
        return folders;
    }

    void Found(const fs::path& folder, const fs::directory_entry& profile) {
        std::error_code error;
        const fs::path real = fs::canonical(folder, error);
        if (error) {
            return;
        }
        const fs::file_time_type modified = profile.last_write_time(error);
        if (error) {
            return;
        }
        found_.emplace(real, modified); // each folder is listed, and so found, once
    }

    [[nodiscard]] std::vector<fs::path> Newest(std::size_t count) const {
        std::vector<std::pair<fs::file_time_type, fs::path>> byTime;
        byTime.reserve(found_.size());
        for (const auto& [folder, modified] : found_) {
            byTime.emplace_back(modified, folder);
        }
        std::sort(byTime.begin(), byTime.end(), [](const auto& a, const auto& b) {
            return a.first != b.first ? a.first > b.first : a.second < b.second;
        });
        std::vector<fs::path> folders;
        for (std::size_t i = 0; i < byTime.size() && i < count; ++i) {
            folders.push_back(byTime[i].second);
        }
        return folders;
    }

private:
    std::stop_token stop_;
    std::size_t maxListed_;
    std::size_t listed_ = 0;
    std::set<TFolderId> listedIds_;
    std::map<fs::path, fs::file_time_type> found_; // real folder, its profile's time
};

std::string ReadStart(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return {};
    }
    std::string text(static_cast<std::size_t>(kMaxVdfBytes), '\0');
    file.read(text.data(), kMaxVdfBytes);
    text.resize(static_cast<std::size_t>(std::max<std::streamsize>(file.gcount(), 0)));
    return text;
}

// Every Steam library of every Steam installation in home, each once.
std::vector<fs::path> SteamLibraries(const fs::path& home) {
    std::set<TFolderId> seen;
    std::vector<fs::path> libraries;
    for (const char* root : kSteamRoots) {
        if (!TSearch::FirstVisit(home / root, seen)) {
            continue;
        }
        libraries.push_back(home / root);
        for (const char* steamApps : kSteamApps) {
            // A prefix may lie in another library than its game, one outside the home included.
            for (const fs::path& library :
                 LibraryPaths(ReadStart(home / root / steamApps / "libraryfolders.vdf"))) {
                if (TSearch::FirstVisit(library, seen)) {
                    libraries.push_back(library);
                }
            }
        }
    }
    return libraries;
}

} // namespace

TFoundProfileFolders FindProfileFolders(const TProfileSearchRoots& roots,
                                        const std::stop_token& stop, std::size_t maxListed) {
    TSearch search(stop, maxListed);
    const fs::path& home = roots.home;
    std::vector<fs::path> prefixes;
    for (const fs::path& library : SteamLibraries(home)) {
        for (const char* steamApps : kSteamApps) {
            for (const fs::path& game : search.Subfolders(library / steamApps / "compatdata")) {
                prefixes.push_back(game / "pfx");
            }
        }
    }
    prefixes.push_back(home / ".wine");
    if (roots.winePrefix.is_absolute()) {
        prefixes.push_back(roots.winePrefix);
    }
    for (const char* bottles :
         {".local/share/bottles/bottles", ".var/app/com.usebottles.bottles/data/bottles/bottles"}) {
        std::ranges::copy(search.Subfolders(home / bottles), std::back_inserter(prefixes));
    }
    // Heroic keeps a prefix in a folder per game, the Wine prefix itself or its pfx/ inside.
    for (const char* heroic : {"Games/Heroic/Prefixes", "Games/Heroic/Prefixes/default"}) {
        for (const fs::path& game : search.Subfolders(home / heroic)) {
            prefixes.push_back(game);
            prefixes.push_back(game / "pfx");
        }
    }
    // Lutris makes a prefix per game in ~/Games.
    std::ranges::copy(search.Subfolders(home / "Games"), std::back_inserter(prefixes));

    for (const fs::path& prefix : prefixes) {
        if (search.Ended()) {
            break;
        }
        search.ScanPrefix(prefix);
    }
    return {search.Newest(kOfferedProfileFolders), search.Listed()};
}

} // namespace quendrill
