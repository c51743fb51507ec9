// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#include "app/ProfileFolders.h"

#include "app/FolderNames.h"
#include "app/SteamFiles.h"

#include "sqlite/TDeleter.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string_view>
#include <system_error>
#include <utility>

namespace quendrill {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kProfileName = "profiles.db3";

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
// The folders of a Wine user where Windows games keep their saves, under today's names and
// those of older Wine.
constexpr std::array kUserSaveFolders = {
    "Documents",        "My Documents", "AppData/Roaming",  "AppData/Local",
    "AppData/LocalLow", "Saved Games",  "Application Data", "Local Settings/Application Data",
};
// Where a prefix's games are installed, each in a folder of its own.
constexpr std::array kPrefixGameFolders = {"Program Files", "Program Files (x86)", "GOG Games"};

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

using TDirectory = std::unique_ptr<DIR, TDeleter<&closedir>>;

// An entry of a folder, a symlink taken for what it leads to.
struct TEntry {
    std::string name;
    bool folder = false;
    bool file = false; // a regular file
};

// True when path lies in the folder, both with their symlinks resolved.
bool LiesIn(const fs::path& path, const fs::path& folder) {
    const auto [end, _] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    return end == folder.end();
}

// A folder below which profiles are looked for.
struct TBase {
    fs::path folder;
    int firstDepth = 1; // 0 where a profile in the folder itself is one game's: its own folder
    // The name the game's launcher gives it, where the folder and all below it is one game's,
    // and the real folder (a prefix, say) that the name holds for.
    std::string game;
    fs::path gameFolder;
};

// A prefix and the name its launcher gives its game, if it is one game's.
struct TPrefix {
    fs::path folder;
    std::string game;
};

class TSearch {
public:
    TSearch(std::stop_token stop, std::size_t maxListed)
        : stop_(std::move(stop)), maxListed_(maxListed) {}

    [[nodiscard]] bool Ended() const { return stop_.stop_requested() || listed_ >= maxListed_; }
    [[nodiscard]] std::size_t Listed() const { return listed_; }

    // The entries of folder; none once the search has ended, when the folder cannot be read, or
    // when it was listed before under whatever path. Its identity is read from the folder
    // opened, and an entry's kind from the listing, so that the path is looked up once: the
    // search lists tens of thousands of folders deep below the home.
    std::vector<TEntry> List(const std::string& folder) {
        std::vector<TEntry> entries;
        if (Ended()) {
            return entries;
        }
        ++listed_;
        const TDirectory directory(::opendir(folder.c_str()));
        struct stat status {};
        if (!directory || ::fstat(::dirfd(directory.get()), &status) != 0 ||
            !listedIds_.emplace(status.st_dev, status.st_ino).second) {
            return entries;
        }
        while (const dirent* entry = ::readdir(directory.get())) {
            const std::string_view name = entry->d_name;
            if (name == "." || name == "..") {
                continue;
            }
            TEntry listed{std::string(name), entry->d_type == DT_DIR, entry->d_type == DT_REG};
            if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
                struct stat target {};
                const std::string path = folder + '/' + listed.name;
                if (::stat(path.c_str(), &target) == 0) {
                    listed.folder = S_ISDIR(target.st_mode);
                    listed.file = S_ISREG(target.st_mode);
                }
            }
            entries.push_back(std::move(listed));
        }
        return entries;
    }

    // The folders in folder, symlinks to folders included.
    std::vector<fs::path> Subfolders(const fs::path& folder) {
        std::vector<fs::path> folders;
        for (const TEntry& entry : List(folder.string())) {
            if (entry.folder) {
                folders.push_back(folder / entry.name);
            }
        }
        return folders;
    }

    // Looks for profiles in and below the bases, breadth first over all of them together, so
    // that an end comes in the deepest folders.
    void Walk(const std::vector<TBase>& bases) {
        struct TVisit {
            std::string folder;
            std::uint32_t base;
            int depth;
        };
        std::deque<TVisit> visits;
        for (std::uint32_t base = 0; base < bases.size(); ++base) {
            visits.push_back({bases[base].folder.string(), base, 0});
        }
        while (!visits.empty() && !Ended()) {
            TVisit visit = std::move(visits.front());
            visits.pop_front();
            const TBase& base = bases[visit.base];
            for (TEntry& entry : List(visit.folder)) {
                if (entry.name == kProfileName) {
                    if (visit.depth >= base.firstDepth && entry.file) {
                        Found(visit.folder, visit.depth, base);
                    }
                } else if (entry.folder && visit.depth < kProfileDepth &&
                           listed_ + visits.size() < maxListed_) { // more would never be listed
                    visits.push_back(
                        {visit.folder + '/' + entry.name, visit.base, visit.depth + 1});
                }
            }
        }
    }

    [[nodiscard]] std::vector<TProfileFolder> Newest(std::size_t count) const {
        std::vector<std::pair<fs::file_time_type, const TFound*>> byTime;
        byTime.reserve(found_.size());
        for (const auto& [folder, found] : found_) {
            byTime.emplace_back(found.modified, &found);
        }
        std::sort(byTime.begin(), byTime.end(), [](const auto& a, const auto& b) {
            return a.first != b.first ? a.first > b.first : a.second->folder < b.second->folder;
        });
        std::vector<TProfileFolder> folders;
        for (std::size_t i = 0; i < byTime.size() && i < count; ++i) {
            folders.push_back({byTime[i].second->folder, byTime[i].second->game});
        }
        return folders;
    }

private:
    struct TFound {
        fs::path folder;
        std::string game;
        fs::file_time_type modified;
    };

    void Found(const fs::path& folder, int depth, const TBase& base) {
        std::error_code error;
        fs::path real = fs::canonical(folder, error);
        if (error) {
            return;
        }
        const fs::file_time_type modified = fs::last_write_time(folder / kProfileName, error);
        if (error) {
            return;
        }
        std::string game = Game(folder, real, depth, base);
        // Each folder is listed, and so found, once.
        found_.emplace(real, TFound{real, std::move(game), modified});
    }

    // The game the found folder belongs to, where its name does not say it.
    static std::string Game(const fs::path& folder, const fs::path& real, int depth,
                            const TBase& base) {
        const std::string name = folder.filename().string();
        // A folder linked in from outside the game's prefix or folder, as Wine links the Wine
        // user's Documents to the person's own, is not that game's alone.
        if (!base.game.empty() && !base.gameFolder.empty() && LiesIn(real, base.gameFolder)) {
            return !IsGenericFolderName(name) && NameSaysGame(name, base.game) ? std::string()
                                                                               : base.game;
        }
        if (!IsGenericFolderName(name)) {
            return {};
        }
        fs::path above = folder.parent_path();
        for (int level = depth - 1; level >= 1; --level, above = above.parent_path()) {
            if (!IsGenericFolderName(above.filename().string())) {
                return above.filename().string();
            }
        }
        return {};
    }

    std::stop_token stop_;
    std::size_t maxListed_;
    std::size_t listed_ = 0;
    std::set<TFolderId> listedIds_;
    std::map<fs::path, TFound> found_; // by real folder
};

// Adds the folder to seen; false when it is not a folder or was seen before.
bool FirstVisit(const fs::path& path, std::set<TFolderId>& seen) {
    const std::optional<TFolderId> id = FolderId(path);
    return id && seen.insert(*id).second;
}

// Every installation of Steam in the home and every library that they name, each once.
struct TSteam {
    std::vector<fs::path> installations;
    std::vector<fs::path> libraries; // the installations' own among them
};

TSteam FindSteam(const fs::path& home) {
    std::set<TFolderId> seen;
    TSteam steam;
    for (const char* root : kSteamRoots) {
        if (!FirstVisit(home / root, seen)) {
            continue;
        }
        steam.installations.push_back(home / root);
        steam.libraries.push_back(home / root);
    }
    for (const fs::path& installation : std::vector(steam.installations)) {
        for (const char* steamApps : kSteamApps) {
            // A prefix may lie in another library than its game, one outside the home included.
            for (const fs::path& library :
                 LibraryPaths(ReadSteamFile(installation / steamApps / "libraryfolders.vdf"))) {
                if (FirstVisit(library, seen)) {
                    steam.libraries.push_back(library);
                }
            }
        }
    }
    return steam;
}

// The manifests of Steam's installed games, read once each and only for the games asked for.
class TSteamGames {
public:
    explicit TSteamGames(const std::vector<fs::path>& libraries) : libraries_(libraries) {}

    // The game's name, and its install folder; empty where no library has its manifest.
    struct TGame {
        std::string name;
        fs::path installFolder;
    };

    const TGame& Game(const std::string& appId) {
        const auto [known, added] = games_.try_emplace(appId);
        if (!added) {
            return known->second;
        }
        for (const fs::path& library : libraries_) {
            for (const char* steamApps : kSteamApps) {
                const TAppManifest manifest = ReadAppManifest(
                    ReadSteamFile(library / steamApps / ("appmanifest_" + appId + ".acf")));
                if (manifest.name.empty() && manifest.installDir.empty()) {
                    continue;
                }
                known->second.name = manifest.name;
                // A name that leads out of the library is none of Steam's.
                if (!manifest.installDir.empty() &&
                    fs::path(manifest.installDir).filename() == manifest.installDir &&
                    manifest.installDir != "." && manifest.installDir != "..") {
                    known->second.installFolder =
                        library / steamApps / "common" / manifest.installDir;
                }
                return known->second;
            }
        }
        return known->second;
    }

private:
    const std::vector<fs::path>& libraries_;
    std::map<std::string, TGame> games_;
};

fs::path RealFolder(const fs::path& folder) {
    std::error_code error;
    fs::path real = fs::canonical(folder, error);
    return error ? fs::path() : real;
}

TBase GameBase(const fs::path& folder, const std::string& game, int firstDepth) {
    return {folder, firstDepth, game, game.empty() ? fs::path() : RealFolder(folder)};
}

} // namespace

TFoundProfileFolders
FindProfileFolders(const TProfileSearchRoots& roots, const std::stop_token& stop,
                   std::size_t maxListed,
                   const std::function<void(const std::vector<TProfileFolder>&)>& savesSearched) {
    TSearch search(stop, maxListed);
    const fs::path& home = roots.home;
    // The folders where saves are kept, and the games' install folders, searched after them.
    std::vector<TBase> saves;
    std::vector<TBase> installs;

    std::vector<TPrefix> prefixes;
    const TSteam steam = FindSteam(home);
    TSteamGames steamGames(steam.libraries);
    for (const fs::path& library : steam.libraries) {
        for (const char* steamApps : kSteamApps) {
            for (const fs::path& app : search.Subfolders(library / steamApps / "compatdata")) {
                const TSteamGames::TGame& game = steamGames.Game(app.filename().string());
                prefixes.push_back({app / "pfx", game.name});
                if (!game.installFolder.empty()) {
                    installs.push_back(GameBase(game.installFolder, game.name, 0));
                }
            }
        }
    }
    // Steam Cloud keeps each account's saves of each game in a folder of the game's own.
    for (const fs::path& installation : steam.installations) {
        for (const fs::path& account : search.Subfolders(installation / "userdata")) {
            for (const fs::path& app : search.Subfolders(account)) {
                saves.push_back(
                    GameBase(app / "remote", steamGames.Game(app.filename().string()).name, 0));
            }
        }
    }
    prefixes.push_back({home / ".wine", {}});
    if (roots.winePrefix.is_absolute()) {
        prefixes.push_back({roots.winePrefix, {}});
    }
    for (const char* bottles :
         {".local/share/bottles/bottles", ".var/app/com.usebottles.bottles/data/bottles/bottles"}) {
        for (const fs::path& bottle : search.Subfolders(home / bottles)) {
            prefixes.push_back({bottle, {}}); // a bottle may hold many games
        }
    }
    // Heroic keeps a prefix in a folder per game, named after it, the Wine prefix itself or its
    // pfx/ inside, and installs each game in a folder named after it beside them.
    for (const char* heroic : {"Games/Heroic/Prefixes", "Games/Heroic/Prefixes/default"}) {
        for (const fs::path& game : search.Subfolders(home / heroic)) {
            prefixes.push_back({game, game.filename().string()});
            prefixes.push_back({game / "pfx", game.filename().string()});
        }
    }
    for (const fs::path& game : search.Subfolders(home / "Games/Heroic")) {
        if (game.filename() != "Prefixes") {
            installs.push_back(GameBase(game, game.filename().string(), 0));
        }
    }
    // Lutris makes a prefix per game in ~/Games, named after it.
    for (const fs::path& game : search.Subfolders(home / "Games")) {
        prefixes.push_back({game, game.filename().string()});
    }

    for (const TPrefix& prefix : prefixes) {
        const fs::path gameFolder = prefix.game.empty() ? fs::path() : RealFolder(prefix.folder);
        const fs::path driveC = prefix.folder / "drive_c";
        for (const fs::path& user : search.Subfolders(driveC / "users")) {
            // The public user's documents are shared by every user of the prefix.
            if (user.filename() == "Public") {
                saves.push_back({user / "Documents", 1, prefix.game, gameFolder});
                continue;
            }
            for (const char* folder : kUserSaveFolders) {
                saves.push_back({user / folder, 1, prefix.game, gameFolder});
            }
        }
        saves.push_back({driveC / "ProgramData", 1, prefix.game, gameFolder});
        for (const char* folder : kPrefixGameFolders) {
            installs.push_back({driveC / folder, 1, prefix.game, gameFolder});
        }
    }

    search.Walk(saves);
    if (const std::vector<TProfileFolder> found = search.Newest(kOfferedProfileFolders);
        savesSearched && !found.empty()) {
        savesSearched(found);
    }
    search.Walk(installs);
    return {search.Newest(kOfferedProfileFolders), search.Listed()};
}

} // namespace quendrill
