// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

// Made-up homes, laid out as Steam, Wine, Bottles, Heroic and Lutris lay them out, with the
// profiles where real games keep their saves (the places of Ludusavi's manifest, built from
// PCGamingWiki), and the folders the search finds in them.
#include "app/ProfileFolders.h"

#include "support/Files.h"
#include "support/TTempDir.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace quendrill::test {
namespace {

namespace fs = std::filesystem;

// What a case makes, in order: a profile, a file with the given bytes, a folder, a symlink to
// the given target, a named pipe. "~" begins a path in the home, "@" one in a folder outside it.
enum TKind { mkProfile, mkFile, mkFolder, mkLink, mkPipe };
struct TMake {
    TKind kind;
    std::string path;
    std::string extra = {}; // the file's bytes, or the link's target
};

// The Wine user folder of a Proton prefix and of a prefix of another tool.
const std::string kProton = "/pfx/drive_c/users/steamuser/";
const std::string kUser = "/drive_c/users/me/";
const std::string kSteam = "~/.local/share/Steam";
// A library outside the home whose path holds what Steam escapes in its .vdf files.
const std::string kOddLibrary = R"(@/The "Best" Games\Library)";

// libraryfolders.vdf as Steam writes it today, naming the library at its one argument.
std::string CurrentVdf(const std::string& library) {
    return "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"" + kSteam +
           "\"\n\t\t\"label\"\t\t\"\"\n\t\t\"apps\"\n\t\t{\n\t\t\t\"228980\"\t\t\"1\"\n\t\t}\n\t}"
           "\n\t\"1\"\n\t{\n\t\t\"path\"\t\t\"" +
           library + "\"\n\t\t\"label\"\t\t\"Games\"\n\t\t\"contentid\"\t\t\"-77\"\n\t}\n}\n";
}

// A path as Steam writes it inside a quoted string: a backslash and a quote each escaped with a
// backslash.
std::string VdfEscaped(const std::string& path) {
    std::string escaped;
    for (const char c : path) {
        if (c == '\\' || c == '"') {
            escaped += '\\';
        }
        escaped += c;
    }
    return escaped;
}

// The older form: a numbered key whose value is the library.
std::string OlderVdf(const std::string& library) {
    return "\"LibraryFolders\"\n{\n\t\"TimeNextStatsReport\"\t\t\"1700000000\"\n"
           "\t\"ContentStatsID\"\t\t\"-123\"\n\t\"1\"\t\t\"" +
           library + "\"\n}\n";
}

// appmanifest_<appid>.acf as Steam writes it for an installed game.
std::string AppManifest(const std::string& appId, const std::string& name,
                        const std::string& installDir) {
    return "\"AppState\"\n{\n\t\"appid\"\t\t\"" + appId +
           "\"\n\t\"Universe\"\t\t\"1\"\n\t\"name\"\t\t\"" + VdfEscaped(name) +
           "\"\n\t\"StateFlags\"\t\t\"4\"\n\t\"installdir\"\t\t\"" + VdfEscaped(installDir) +
           "\"\n\t\"LastUpdated\"\t\t\"1733990000\"\n\t\"SizeOnDisk\"\t\t\"2147483648\"\n"
           "\t\"buildid\"\t\t\"16309451\"\n\t\"InstalledDepots\"\n\t{\n\t\t\"" +
           appId +
           "1\"\n\t\t{"
           "\n\t\t\t\"manifest\"\t\t\"5542773349685409412\"\n\t\t\t\"size\"\t\t\"2147483648\"\n"
           "\t\t}\n\t}\n\t\"UserConfig\"\n\t{\n\t\t\"language\"\t\t\"english\"\n\t}\n"
           "\t\"MountedConfig\"\n\t{\n\t\t\"language\"\t\t\"english\"\n\t}\n}\n";
}

class THome {
public:
    THome() {
        fs::create_directories(dir_.Path() / "home");
        fs::create_directories(dir_.Path() / "outside");
        // The search gives folders with every symlink resolved, the temporary folder's own too.
        home_ = fs::canonical(dir_.Path() / "home");
        outside_ = fs::canonical(dir_.Path() / "outside");
        // Another user reaches the home for the case that cannot read one folder in it.
        fs::permissions(dir_.Path(),
                        fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    }

    [[nodiscard]] const fs::path& Home() const { return home_; }

    [[nodiscard]] fs::path Real(const std::string& path) const {
        if (path.starts_with('~')) {
            return home_.string() + path.substr(1);
        }
        if (path.starts_with('@')) {
            return outside_.string() + path.substr(1);
        }
        return path;
    }

    // Relative to the home ("~") or the outside folder ("@"), as the cases write it.
    [[nodiscard]] std::string Written(const fs::path& path) const {
        std::string text = path.string();
        for (const auto& [root, mark] :
             {std::pair{home_.string(), "~"}, std::pair{outside_.string(), "@"}}) {
            if (text.starts_with(root + "/")) {
                return mark + text.substr(root.size());
            }
        }
        return text;
    }

    void Make(const std::vector<TMake>& make) {
        for (const TMake& made : make) {
            Make(made);
        }
    }

    void Make(const TMake& make) {
        const fs::path path = Real(make.path);
        fs::create_directories(path.parent_path());
        switch (make.kind) {
        case mkProfile:
            // A real profile's name is all the search looks at; each is a minute newer.
            WriteFileBytes(path.string(), "");
            fs::last_write_time(path, start_ + std::chrono::minutes(++profiles_));
            break;
        case mkFile: {
            // Paths quoted in the file's text are written the same way.
            std::string bytes = make.extra;
            for (const auto& [mark, root] : {std::pair{"\"~", home_}, std::pair{"\"@", outside_}}) {
                for (std::size_t at; (at = bytes.find(mark)) != std::string::npos;) {
                    bytes.replace(at, 2, "\"" + root.string());
                }
            }
            WriteFileBytes(path.string(), bytes);
            break;
        }
        case mkFolder:
            fs::create_directories(path);
            break;
        case mkLink:
            fs::create_symlink(Real(make.extra), path);
            break;
        case mkPipe:
            if (mkfifo(path.c_str(), 0600) != 0) {
                throw fs::filesystem_error("mkfifo", path,
                                           std::error_code(errno, std::generic_category()));
            }
            break;
        }
    }

private:
    TTempDir dir_;
    fs::path home_;
    fs::path outside_;
    fs::file_time_type start_ = fs::file_time_type::clock::now() - std::chrono::hours(24);
    int profiles_ = 0;
};

// The search's folders, written as the cases write them, each followed by the game it belongs to
// in brackets where the search names one.
std::vector<std::string> Written(const THome& home, const std::vector<TProfileFolder>& folders) {
    std::vector<std::string> written;
    written.reserve(folders.size());
    for (const TProfileFolder& found : folders) {
        written.push_back(home.Written(found.folder) +
                          (found.game.empty() ? "" : " [" + found.game + "]"));
    }
    return written;
}

// How a search in a child ended, besides with its folders.
// Exit statuses of the child, apart from any it might end with otherwise.
enum TChildEnd {
    ceSearched = 0,
    ceNoOtherUser = 71,
    ceStillReadable = 72,
    ceFailed = 73,
    ceCannotMount = 74,
};

// Runs the search in a child, once prepare has made there what the case needs and answered
// ceSearched. Sets end to why there are no folders, if there are none.
std::optional<std::vector<TProfileFolder>>
FoldersFoundInChild(TChildEnd& end, const TProfileSearchRoots& roots,
                    const std::function<TChildEnd()>& prepare) {
    int channel[2];
    if (pipe(channel) != 0) {
        return std::nullopt;
    }
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        std::string found;
        try {
            if (const TChildEnd prepared = prepare(); prepared != ceSearched) {
                _exit(prepared);
            }
            for (const TProfileFolder& folder :
                 FindProfileFolders(roots, std::stop_token()).folders) {
                found += folder.folder.string() + '\t' + folder.game + '\n';
            }
        } catch (...) {
            _exit(ceFailed); // the child must never go on into the parent's tests
        }
        const bool written =
            write(channel[1], found.data(), found.size()) == static_cast<ssize_t>(found.size());
        _exit(written ? ceSearched : ceFailed);
    }
    close(channel[1]);
    std::string output;
    char buffer[4096];
    for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;) {
        output.append(buffer, static_cast<std::size_t>(n));
    }
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    end = WIFEXITED(status) ? static_cast<TChildEnd>(WEXITSTATUS(status)) : ceFailed;
    if (end != ceSearched) {
        return std::nullopt;
    }
    std::vector<TProfileFolder> folders;
    for (std::size_t start = 0, end; (end = output.find('\n', start)) != std::string::npos;
         start = end + 1) {
        const std::size_t tab = output.find('\t', start);
        folders.push_back(
            {output.substr(start, tab - start), output.substr(tab + 1, end - tab - 1)});
    }
    return folders;
}

// Becomes another user, when this process is root and so reads every folder, who must not be
// able to read the folder unreadable.
TChildEnd BecomeUserWhoCannotRead(const fs::path& unreadable) {
    const uid_t nobody = 65534;
    if (geteuid() == 0 && (setgid(nobody) != 0 || setuid(nobody) != 0)) {
        return ceNoOtherUser;
    }
    if (DIR* probe = opendir(unreadable.c_str())) {
        closedir(probe);
        return ceStillReadable;
    }
    return ceSearched;
}

// Mounts folder at a second name too, in a mount namespace of this process's own, so that one
// folder is reached by two paths that no symlink joins, as a file system that ignores case
// reaches "steamapps" by "SteamApps".
// Neither call reads the file system type; "none" is named, as mount(8) names it, rather than no
// string at all, which valgrind takes for a bad pointer.
TChildEnd BindAtSecondName(const fs::path& folder, const fs::path& secondName) {
    if (unshare(CLONE_NEWNS) != 0 ||
        mount("none", "/", "none", MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount(folder.c_str(), secondName.c_str(), "none", MS_BIND, nullptr) != 0) {
        return ceCannotMount;
    }
    return ceSearched;
}

TEST(ProfileFolders, FindsTheFoldersOfProfilesInPrefixesAndNothingElse) {
    const std::string profile = "profiles.db3";
    const struct {
        const char* what;
        std::vector<TMake> make;
        std::vector<std::string> expected; // the most recently modified first
        std::string winePrefix = {};
        std::string unreadable = {}; // read as another user, who cannot list this folder
        bool stopped = false;
        std::size_t maxListed = kMaxListedFolders;
        // A folder and the second name where it is mounted too, for the search's duration.
        std::pair<std::string, std::string> bound = {};
    } cases[] = {
        {"Proton in the default library, two folders below Documents",
         {{mkProfile, kSteam + "/steamapps/compatdata/228980" + kProton +
                          "Documents/My Games/Game/" + profile}},
         {kSteam + "/steamapps/compatdata/228980" + kProton + "Documents/My Games/Game"}},
        {"a second library on a card mounted outside the home, named only in libraryfolders.vdf",
         {{mkFile, kSteam + "/steamapps/libraryfolders.vdf",
           CurrentVdf("@/run/media/deck/SD card/SteamLibrary")},
          {mkProfile, "@/run/media/deck/SD card/SteamLibrary/steamapps/compatdata/9" + kProton +
                          "AppData/Roaming/Game/" + profile}},
         {"@/run/media/deck/SD card/SteamLibrary/steamapps/compatdata/9" + kProton +
          "AppData/Roaming/Game"}},
        {"a library whose path holds a quote and a backslash, escaped as Steam writes them",
         {{mkFile, kSteam + "/steamapps/libraryfolders.vdf", CurrentVdf(VdfEscaped(kOddLibrary))},
          {mkProfile,
           kOddLibrary + "/steamapps/compatdata/9" + kProton + "Documents/Game/" + profile}},
         {kOddLibrary + "/steamapps/compatdata/9" + kProton + "Documents/Game"}},
        {"a library reached as steamapps and as SteamApps, as on a card that ignores case",
         {{mkFile, kSteam + "/steamapps/libraryfolders.vdf", CurrentVdf("@/Card/SteamLibrary")},
          {mkProfile,
           "@/Card/SteamLibrary/steamapps/compatdata/9" + kProton + "Documents/Game/" + profile},
          {mkFolder, "@/Card/SteamLibrary/SteamApps"}},
         {"@/Card/SteamLibrary/steamapps/compatdata/9" + kProton + "Documents/Game"},
         "",
         "",
         false,
         kMaxListedFolders,
         {"@/Card/SteamLibrary/steamapps", "@/Card/SteamLibrary/SteamApps"}},
        {"the older libraryfolders.vdf, a library with SteamApps in capitals",
         {{mkFile, "~/.steam/steam/steamapps/libraryfolders.vdf", OlderVdf("@/Old Library")},
          {mkProfile,
           "@/Old Library/SteamApps/compatdata/7" + kProton + "AppData/Local/Game/" + profile}},
         {"@/Old Library/SteamApps/compatdata/7" + kProton + "AppData/Local/Game"}},
        {"Flatpak and Snap Steam",
         {{mkProfile, "~/.var/app/com.valvesoftware.Steam/.local/share/Steam/steamapps/"
                      "compatdata/1" +
                          kProton + "Documents/Game/" + profile},
          {mkProfile, "~/.var/app/com.valvesoftware.Steam/data/Steam/steamapps/compatdata/2" +
                          kProton + "Documents/Game/" + profile},
          {mkProfile, "~/snap/steam/common/.local/share/Steam/steamapps/compatdata/3" + kProton +
                          "Documents/Game/" + profile}},
         {"~/snap/steam/common/.local/share/Steam/steamapps/compatdata/3" + kProton +
              "Documents/Game",
          "~/.var/app/com.valvesoftware.Steam/data/Steam/steamapps/compatdata/2" + kProton +
              "Documents/Game",
          "~/.var/app/com.valvesoftware.Steam/.local/share/Steam/steamapps/compatdata/1" + kProton +
              "Documents/Game"}},
        {"a root reached again through symlinks is found once",
         {{mkProfile, kSteam + "/steamapps/compatdata/5" + kProton + "Documents/Game/" + profile},
          {mkLink, "~/.steam/steam", kSteam},
          {mkLink, "~/.steam/root", "~/.steam/steam"},
          {mkFile, kSteam + "/steamapps/libraryfolders.vdf", CurrentVdf("~/.steam/root")}},
         {kSteam + "/steamapps/compatdata/5" + kProton + "Documents/Game"}},
        {"two prefixes whose Documents link to the same folder, as Wine links them",
         {{mkProfile, "~/Documents/G/" + profile},
          {mkLink, "~/.wine" + kUser + "Documents", "~/Documents"},
          {mkLink, "~/Games/rally" + kUser + "Documents", "~/Documents"}},
         {"~/Documents/G"}},
        {"~/.wine and WINEPREFIX",
         {{mkProfile, "~/.wine" + kUser + "Documents/Game/" + profile},
          {mkProfile, "@/prefix" + kUser + "Application Data/Game/" + profile}},
         {"@/prefix" + kUser + "Application Data/Game", "~/.wine" + kUser + "Documents/Game"},
         "@/prefix"},
        {"Bottles, native and Flatpak",
         {{mkProfile,
           "~/.local/share/bottles/bottles/Gaming" + kUser + "My Documents/G/" + profile},
          {mkProfile, "~/.var/app/com.usebottles.bottles/data/bottles/bottles/B" + kUser +
                          "Local Settings/Application Data/G/" + profile}},
         {"~/.var/app/com.usebottles.bottles/data/bottles/bottles/B" + kUser +
              "Local Settings/Application Data/G",
          "~/.local/share/bottles/bottles/Gaming" + kUser + "My Documents/G"}},
        {"Heroic with and without pfx, and Lutris, each prefix named after its game",
         {{mkProfile, "~/Games/Heroic/Prefixes/default/A/pfx" + kUser + "Documents/G/" + profile},
          {mkProfile, "~/Games/Heroic/Prefixes/B" + kUser + "Documents/G/" + profile},
          {mkProfile, "~/Games/rally" + kUser + "Documents/G/" + profile}},
         {"~/Games/rally" + kUser + "Documents/G [rally]",
          "~/Games/Heroic/Prefixes/B" + kUser + "Documents/G [B]",
          "~/Games/Heroic/Prefixes/default/A/pfx" + kUser + "Documents/G [A]"}},
        {"one to four folders below a save folder, neither in it nor five below",
         {{mkProfile, "~/.wine" + kUser + "Documents/" + profile},
          {mkProfile, "~/.wine" + kUser + "Documents/A/" + profile},
          {mkProfile, "~/.wine" + kUser + "Documents/A/B/" + profile},
          {mkProfile, "~/.wine" + kUser + "Documents/A/B/C/" + profile},
          {mkProfile, "~/.wine" + kUser + "Documents/A/B/C/D/" + profile},
          {mkProfile, "~/.wine" + kUser + "Documents/A/B/C/D/E/" + profile}},
         {"~/.wine" + kUser + "Documents/A/B/C/D", "~/.wine" + kUser + "Documents/A/B/C",
          "~/.wine" + kUser + "Documents/A/B", "~/.wine" + kUser + "Documents/A"}},
        {"a download, a backup, a prefix's other folders and near-miss names are ignored",
         {{mkProfile, "~/Downloads/G/" + profile},
          {mkProfile, "~/Backups/2026-11-30/Game/Saves/" + profile},
          {mkProfile, "~/.wine" + kUser + "Downloads/G/" + profile},
          {mkProfile, "~/.wine" + kUser + "Desktop/G/" + profile},
          {mkProfile, "~/.wine/drive_c/windows/G/" + profile},
          {mkProfile, "~/.wine/drive_c/users/Public/Desktop/G/" + profile},
          {mkProfile, "~/.wine" + kUser + "Documents/G/Profiles.db3"},
          {mkProfile, "~/.wine" + kUser + "Documents/G/profiles.db3.bak"},
          {mkProfile, "~/.wine" + kUser + "Documents/G/profiles.db3 (copy)"},
          {mkProfile, "~/.wine" + kUser + "Documents/G/profiles.db"},
          {mkFolder, "~/.wine" + kUser + "Documents/H/" + profile}},
         {}},
        {"a native game's install folder, which has no prefix, and a Steam game's without one",
         {{mkFile, kSteam + "/steamapps/appmanifest_70.acf",
           AppManifest("70", "Half-Life", "Half-Life")},
          {mkProfile, kSteam + "/steamapps/common/Half-Life/" + profile},
          {mkProfile, kSteam + "/steamapps/common/Unlisted/" + profile}},
         {}},
        // Opening a pipe that nobody writes to would keep the search waiting for ever.
        {"Steam's files as pipes are not read, the rest found",
         {{mkPipe, kSteam + "/steamapps/libraryfolders.vdf"},
          {mkPipe, kSteam + "/steamapps/appmanifest_9.acf"},
          {mkProfile, kSteam + "/steamapps/compatdata/9" + kProton + "Documents/G/" + profile}},
         {kSteam + "/steamapps/compatdata/9" + kProton + "Documents/G"}},
        {"symlink loops and a dangling link are skipped",
         {{mkLink, "~/.local/share/Steam", "~/.local/share/Steam"},
          {mkLink, "~/.wine" + kUser + "Documents/self", "~/.wine" + kUser + "Documents/self"},
          {mkLink, "~/.wine" + kUser + "Documents/up", "~/.wine" + kUser},
          {mkLink, "~/.wine" + kUser + "Documents/gone", "@/nowhere"},
          {mkLink, "~/Games/gone", "@/nowhere"},
          {mkProfile, "~/.wine" + kUser + "Documents/G/" + profile}},
         {"~/.wine" + kUser + "Documents/G"}},
        {"nine profiles: the eight newest",
         {{mkProfile, kSteam + "/steamapps/compatdata/1" + kProton + "Documents/G/" + profile},
          {mkProfile, kSteam + "/steamapps/compatdata/2" + kProton + "Documents/G/" + profile},
          {mkProfile, kSteam + "/steamapps/compatdata/3" + kProton + "Documents/G/" + profile},
          {mkProfile, kSteam + "/steamapps/compatdata/4" + kProton + "Documents/G/" + profile},
          {mkProfile, kSteam + "/steamapps/compatdata/5" + kProton + "Documents/G/" + profile},
          {mkProfile, kSteam + "/steamapps/compatdata/6" + kProton + "Documents/G/" + profile},
          {mkProfile, kSteam + "/steamapps/compatdata/7" + kProton + "Documents/G/" + profile},
          {mkProfile, kSteam + "/steamapps/compatdata/8" + kProton + "Documents/G/" + profile},
          {mkProfile, kSteam + "/steamapps/compatdata/9" + kProton + "Documents/G/" + profile}},
         {kSteam + "/steamapps/compatdata/9" + kProton + "Documents/G",
          kSteam + "/steamapps/compatdata/8" + kProton + "Documents/G",
          kSteam + "/steamapps/compatdata/7" + kProton + "Documents/G",
          kSteam + "/steamapps/compatdata/6" + kProton + "Documents/G",
          kSteam + "/steamapps/compatdata/5" + kProton + "Documents/G",
          kSteam + "/steamapps/compatdata/4" + kProton + "Documents/G",
          kSteam + "/steamapps/compatdata/3" + kProton + "Documents/G",
          kSteam + "/steamapps/compatdata/2" + kProton + "Documents/G"}},
        {"an unreadable folder is skipped, the rest found",
         {{mkProfile, "~/.wine" + kUser + "Documents/Locked/G/" + profile},
          {mkProfile, "~/.wine" + kUser + "Documents/Open/" + profile}},
         {"~/.wine" + kUser + "Documents/Open"},
         "",
         "~/.wine" + kUser + "Documents/Locked"},
        {"a stop asked for before it starts",
         {{mkProfile, "~/.wine" + kUser + "Documents/G/" + profile}},
         {},
         "",
         "",
         true},
        {"the cap on the folders listed",
         {{mkProfile, "~/.wine" + kUser + "Documents/G/" + profile}},
         {},
         "",
         "",
         false,
         3},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        THome home;
        home.Make(c.make);
        const TProfileSearchRoots roots{
            home.Home(), c.winePrefix.empty() ? fs::path() : home.Real(c.winePrefix)};
        std::vector<TProfileFolder> folders;
        if (!c.unreadable.empty() || !c.bound.first.empty()) {
            const fs::path unreadable = c.unreadable.empty() ? fs::path() : home.Real(c.unreadable);
            if (!unreadable.empty()) {
                fs::permissions(unreadable, fs::perms::none);
            }
            TChildEnd end = ceFailed;
            const std::optional<std::vector<TProfileFolder>> found =
                FoldersFoundInChild(end, roots, [&] {
                    return unreadable.empty() ? BindAtSecondName(home.Real(c.bound.first),
                                                                 home.Real(c.bound.second))
                                              : BecomeUserWhoCannotRead(unreadable);
                });
            if (!unreadable.empty()) {
                fs::permissions(unreadable, fs::perms::owner_all);
            }
            if (end == ceNoOtherUser || end == ceStillReadable || end == ceCannotMount) {
                // Proves nothing here; said so, and the other cases still count.
                std::printf("[ SKIPPED  ] %s: %s\n", c.what,
                            end == ceCannotMount ? "this machine lets the test mount nothing"
                                                 : "this machine lets the search read the folder");
                continue;
            }
            ASSERT_TRUE(found.has_value()) << "the search in the child failed";
            folders = *found;
        } else {
            std::stop_source stop;
            if (c.stopped) {
                stop.request_stop();
            }
            const TFoundProfileFolders found =
                FindProfileFolders(roots, stop.get_token(), c.maxListed);
            EXPECT_LE(found.listed, c.maxListed);
            if (c.stopped) {
                EXPECT_EQ(found.listed, 0U);
            }
            folders = found.folders;
        }
        EXPECT_EQ(Written(home, folders), c.expected);
    }
}

// A Proton prefix of the game appId in the home's Steam, where Steam knows the game as name and
// installs it in installDir.
std::vector<TMake> SteamGame(const std::string& appId, const std::string& name,
                             const std::string& installDir) {
    return {{mkFile, kSteam + "/steamapps/appmanifest_" + appId + ".acf",
             AppManifest(appId, name, installDir)},
            {mkFolder, kSteam + "/steamapps/compatdata/" + appId + kProton + "AppData/Roaming"},
            {mkFolder, kSteam + "/steamapps/common/" + installDir}};
}

std::vector<TMake> With(std::vector<TMake> make, const TMake& more) {
    make.push_back(more);
    return make;
}

// A home that holds one profile, and the one place the search finds in it, as the cases write
// it.
struct TOneFound {
    const char* what;
    std::vector<TMake> make;
    std::string expected;
};

// Searches each case's home, with no other search roots.
void ExpectEachFound(const std::vector<TOneFound>& cases) {
    for (const TOneFound& c : cases) {
        SCOPED_TRACE(c.what);
        THome home;
        home.Make(c.make);
        EXPECT_EQ(Written(home, FindProfileFolders({home.Home(), {}}, std::stop_token()).folders),
                  std::vector<std::string>{c.expected});
    }
}

// One case for each kind of place where Windows games keep their saves, each a real game's place
// in the manifest, with the profile where the game keeps its saves, in the prefixes of the
// launchers in turn. The place is offered, named by its game where the folder's name does not
// say it: the launcher's name for the game, else the nearest folder above that names one.
TEST(ProfileFolders, FindsAProfileInEveryKindOfPlaceWhereGamesKeepTheirSaves) {
    const std::string profile = "profiles.db3";
    const std::string steamUser = kSteam + "/userdata/81234567/";
    ExpectEachFound({
        {"a Steam game's install folder itself (Captain Morgane and the Golden Turtle)",
         With(SteamGame("264320", "Captain Morgane and the Golden Turtle", "CaptainMorgane"),
              {mkProfile, kSteam + "/steamapps/common/CaptainMorgane/" + profile}),
         kSteam + "/steamapps/common/CaptainMorgane"},
        {"a folder in a Steam game's install folder ((the) Gnorp Apologue: saves)",
         With(SteamGame("1473350", "(the) Gnorp Apologue", "Gnorp"),
              {mkProfile, kSteam + "/steamapps/common/Gnorp/saves/" + profile}),
         kSteam + "/steamapps/common/Gnorp/saves [(the) Gnorp Apologue]"},
        {"a Heroic game's install folder",
         {{mkFolder, "~/Games/Heroic/Prefixes/default/Gnorp Apologue/pfx/drive_c"},
          {mkProfile, "~/Games/Heroic/Gnorp Apologue/saves/" + profile}},
         "~/Games/Heroic/Gnorp Apologue/saves [Gnorp Apologue]"},
        {"Program Files in a plain Wine prefix",
         {{mkProfile, "~/.wine/drive_c/Program Files/Gnorp/saves/" + profile}},
         "~/.wine/drive_c/Program Files/Gnorp/saves [Gnorp]"},
        {"Program Files (x86) in a bottle",
         {{mkProfile, "~/.local/share/bottles/bottles/Gaming/drive_c/Program Files (x86)/"
                      "CaptainMorgane/" +
                          profile}},
         "~/.local/share/bottles/bottles/Gaming/drive_c/Program Files (x86)/CaptainMorgane"},
        {"GOG Games in a Lutris prefix",
         {{mkProfile, "~/Games/alders-blood/drive_c/GOG Games/Alder's Blood/" + profile}},
         "~/Games/alders-blood/drive_c/GOG Games/Alder's Blood"},
        {"AppData/LocalLow, three folders down (Alder's Blood: Shockwork Games/Alder's "
         "Blood/Saves)",
         With(SteamGame("820020", "Alder's Blood", "Alder's Blood"),
              {mkProfile, kSteam + "/steamapps/compatdata/820020" + kProton +
                              "AppData/LocalLow/Shockwork Games/Alder's Blood/Saves/" + profile}),
         kSteam + "/steamapps/compatdata/820020" + kProton +
             "AppData/LocalLow/Shockwork Games/Alder's Blood/Saves [Alder's Blood]"},
        {"AppData/Local, three down as Unreal keeps saves (Alchemy Story: Saved/SaveGames)",
         {{mkProfile, "~/.wine" + kUser + "AppData/Local/AlchemyStory/Saved/SaveGames/" + profile}},
         "~/.wine" + kUser + "AppData/Local/AlchemyStory/Saved/SaveGames [AlchemyStory]"},
        {"AppData/Local, four down in an account's folder (Fatal Fury: City of the Wolves)",
         With(SteamGame("2492040", "Fatal Fury: City of the Wolves", "CotW"),
              {mkProfile, kSteam + "/steamapps/compatdata/2492040" + kProton +
                              "AppData/Local/CotW/Saved/SaveGames/76561198041234567/" + profile}),
         kSteam + "/steamapps/compatdata/2492040" + kProton +
             "AppData/Local/CotW/Saved/SaveGames/76561198041234567 [Fatal Fury: City of the "
             "Wolves]"},
        {"AppData/Roaming, three down ((the) Gnorp Apologue: Gnorp/Apologue/Saves)",
         {{mkProfile, "~/Games/Heroic/Prefixes/default/Gnorp Apologue/pfx" + kUser +
                          "AppData/Roaming/Gnorp/Apologue/Saves/" + profile}},
         "~/Games/Heroic/Prefixes/default/Gnorp Apologue/pfx" + kUser +
             "AppData/Roaming/Gnorp/Apologue/Saves [Gnorp Apologue]"},
        {"Documents, three down in My Games (007 Legends: My Games/Activision/007 Legends)",
         With(SteamGame("211670", "007 Legends", "007 Legends"),
              {mkProfile, kSteam + "/steamapps/compatdata/211670" + kProton +
                              "Documents/My Games/Activision/007 Legends/" + profile}),
         kSteam + "/steamapps/compatdata/211670" + kProton +
             "Documents/My Games/Activision/007 Legends"},
        {"Saved Games, two down (Gal Guardians: INTI CREATES/Gal Guardians Servants of the Dark)",
         {{mkProfile, "~/Games/gal-guardians-servants-of-the-dark" + kUser +
                          "Saved Games/INTI CREATES/Gal Guardians Servants of the Dark/" +
                          profile}},
         "~/Games/gal-guardians-servants-of-the-dark" + kUser +
             "Saved Games/INTI CREATES/Gal Guardians Servants of the Dark"},
        {"Steam Cloud's folder itself (Resident Evil 5: userdata/<account>/21690/remote)",
         With(SteamGame("21690", "Resident Evil 5", "Resident Evil 5"),
              {mkProfile, steamUser + "21690/remote/" + profile}),
         steamUser + "21690/remote [Resident Evil 5]"},
        {"a folder in Steam Cloud's (.hack//G.U. Last Recode: remote/savedata)",
         With(SteamGame("525480", ".hack//G.U. Last Recode", "hackGU"),
              {mkProfile, steamUser + "525480/remote/savedata/" + profile}),
         steamUser + "525480/remote/savedata [.hack//G.U. Last Recode]"},
        {"ProgramData, two down (The Chronicles of Narnia: Buena Vista Games/Narnia)",
         {{mkProfile, "~/.wine/drive_c/ProgramData/Buena Vista Games/Narnia/" + profile}},
         "~/.wine/drive_c/ProgramData/Buena Vista Games/Narnia"},
        {"the public user's Documents, three down (Combat Zone: Special Forces)",
         {{mkProfile, "~/.local/share/bottles/bottles/Gaming/drive_c/users/Public/Documents/"
                      "City Interactive/COMBAT ZONES - SPECIAL FORCES/Save/" +
                          profile}},
         "~/.local/share/bottles/bottles/Gaming/drive_c/users/Public/Documents/City Interactive/"
         "COMBAT ZONES - SPECIAL FORCES/Save [COMBAT ZONES - SPECIAL FORCES]"},
    });
}

// The game's name stands beside a folder's only where the folder's name does not say it, and
// only where the folder is that game's alone.
TEST(ProfileFolders, NamesTheGameWhereTheFoldersNameDoesNotSayIt) {
    const std::string profile = "profiles.db3";
    const std::string prefix = kSteam + "/steamapps/compatdata/690790" + kProton;
    const std::vector<TMake> rally = SteamGame("690790", "DiRT Rally 2.0", "DiRT Rally 2.0");
    ExpectEachFound({
        {"a folder named after the game, in other spacing and case",
         With(rally, {mkProfile, prefix + "Documents/My Games/DirtRally2/" + profile}),
         prefix + "Documents/My Games/DirtRally2"},
        {"a folder named by part of the game's name",
         With(rally, {mkProfile, prefix + "Documents/Rally/" + profile}),
         prefix + "Documents/Rally"},
        {"a studio's folder",
         With(rally, {mkProfile, prefix + "Documents/My Games/Codemasters/" + profile}),
         prefix + "Documents/My Games/Codemasters [DiRT Rally 2.0]"},
        {"a prefix whose game Steam has no manifest of: the folder above",
         {{mkProfile, kSteam + "/steamapps/compatdata/9" + kProton +
                          "Documents/My Games/Rally/SaveGames/" + profile}},
         kSteam + "/steamapps/compatdata/9" + kProton +
             "Documents/My Games/Rally/SaveGames [Rally]"},
        {"nothing above but names that name no game",
         {{mkProfile, "~/.wine" + kUser + "Documents/My Games/Saves/" + profile}},
         "~/.wine" + kUser + "Documents/My Games/Saves"},
        // Wine links the user's Documents to the person's own, shared by every game.
        {"a folder linked into a game's prefix from the person's own Documents",
         With(With(rally, {mkLink, prefix + "Documents", "~/Documents"}),
              {mkProfile, "~/Documents/Saltmarsh/Saves/" + profile}),
         "~/Documents/Saltmarsh/Saves [Saltmarsh]"},
    });
}

// The folders where saves are kept are searched before the games' install folders, each part
// breadth first: a cap reached ends the search in the deepest folders of the installs.
TEST(ProfileFolders, TheCapEndsTheSearchInTheDeepestFoldersOfTheInstalls) {
    const std::string profile = "profiles.db3";
    std::vector<TMake> make = SteamGame("1473350", "(the) Gnorp Apologue", "Gnorp");
    make.push_back({mkProfile, kSteam + "/steamapps/compatdata/1473350" + kProton +
                                   "AppData/Roaming/Gnorp/Apologue/Saves/" + profile});
    make.push_back({mkProfile, kSteam + "/steamapps/common/Gnorp/saves/" + profile});
    make.push_back({mkProfile, kSteam + "/steamapps/common/Gnorp/data/levels/save/" + profile});
    THome home;
    home.Make(make);
    const TProfileSearchRoots roots{home.Home(), {}};
    const TFoundProfileFolders whole = FindProfileFolders(roots, std::stop_token());
    ASSERT_EQ(whole.folders.size(), 3U);
    const TFoundProfileFolders capped =
        FindProfileFolders(roots, std::stop_token(), whole.listed - 1);
    EXPECT_EQ(capped.listed, whole.listed - 1);
    EXPECT_EQ(Written(home, capped.folders),
              (std::vector<std::string>{
                  kSteam + "/steamapps/common/Gnorp/saves [(the) Gnorp Apologue]",
                  kSteam + "/steamapps/compatdata/1473350" + kProton +
                      "AppData/Roaming/Gnorp/Apologue/Saves [(the) Gnorp Apologue]"}));
}

// What is found in the folders where saves are kept is handed over before the games' install
// folders are searched, which takes far longer; a home with nothing there hands over nothing.
TEST(ProfileFolders, HandsOverTheSavesBeforeSearchingTheInstalls) {
    const std::string profile = "profiles.db3";
    const std::vector<TMake> game = SteamGame("1473350", "(the) Gnorp Apologue", "Gnorp");
    const std::string install = kSteam + "/steamapps/common/Gnorp/saves";
    const std::string saves =
        kSteam + "/steamapps/compatdata/1473350" + kProton + "AppData/Roaming/Gnorp/Apologue/Saves";
    const struct {
        const char* what;
        std::vector<TMake> make;
        std::vector<std::vector<std::string>> handedOver;
        std::vector<std::string> found;
    } cases[] = {
        {"saves and an install",
         With(With(game, {mkProfile, saves + "/" + profile}), {mkProfile, install + "/" + profile}),
         {{saves + " [(the) Gnorp Apologue]"}},
         {install + " [(the) Gnorp Apologue]", saves + " [(the) Gnorp Apologue]"}},
        {"an install alone",
         With(game, {mkProfile, install + "/" + profile}),
         {},
         {install + " [(the) Gnorp Apologue]"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        THome home;
        home.Make(c.make);
        std::vector<std::vector<std::string>> handedOver;
        const TFoundProfileFolders found =
            FindProfileFolders({home.Home(), {}}, std::stop_token(), kMaxListedFolders,
                               [&](const std::vector<TProfileFolder>& folders) {
                                   handedOver.push_back(Written(home, folders));
                               });
        EXPECT_EQ(handedOver, c.handedOver);
        EXPECT_EQ(Written(home, found.folders), c.found);
    }
}

} // namespace
} // namespace quendrill::test
