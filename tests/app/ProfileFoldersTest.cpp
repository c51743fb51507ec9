// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

// Made-up homes, laid out as Steam, Wine, Bottles, Heroic and Lutris lay them out, and the
// folders the search finds in them.
#include "app/ProfileFolders.h"

#include "support/Files.h"
#include "support/TTempDir.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quendrill::test {
namespace {

namespace fs = std::filesystem;

// What a case makes, in order: a profile, a file with the given bytes, a folder, a symlink to
// the given target. "~" begins a path in the home, "@" one in a folder outside it.
enum TKind { mkProfile, mkFile, mkFolder, mkLink };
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
        }
    }

private:
    TTempDir dir_;
    fs::path home_;
    fs::path outside_;
    fs::file_time_type start_ = fs::file_time_type::clock::now() - std::chrono::hours(24);
    int profiles_ = 0;
};

// The search's folders, written as the cases write them.
std::vector<std::string> Written(const THome& home, const std::vector<fs::path>& folders) {
    std::vector<std::string> written;
    written.reserve(folders.size());
    for (const fs::path& folder : folders) {
        written.push_back(home.Written(folder));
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
std::optional<std::vector<fs::path>>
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
            for (const fs::path& folder : FindProfileFolders(roots, std::stop_token()).folders) {
                found += folder.string() + '\n';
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
    std::vector<fs::path> folders;
    for (std::size_t start = 0, end; (end = output.find('\n', start)) != std::string::npos;
         start = end + 1) {
        folders.emplace_back(output.substr(start, end - start));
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
        {"Heroic with and without pfx, and Lutris",
         {{mkProfile, "~/Games/Heroic/Prefixes/default/A/pfx" + kUser + "Documents/G/" + profile},
          {mkProfile, "~/Games/Heroic/Prefixes/B" + kUser + "Documents/G/" + profile},
          {mkProfile, "~/Games/rally" + kUser + "Documents/G/" + profile}},
         {"~/Games/rally" + kUser + "Documents/G",
          "~/Games/Heroic/Prefixes/B" + kUser + "Documents/G",
          "~/Games/Heroic/Prefixes/default/A/pfx" + kUser + "Documents/G"}},
        {"one and two folders below a save folder, neither in it nor three below",
         {{mkProfile, "~/.wine" + kUser + "Documents/" + profile},
          {mkProfile, "~/.wine" + kUser + "Documents/A/" + profile},
          {mkProfile, "~/.wine" + kUser + "Documents/A/B/" + profile},
          {mkProfile, "~/.wine" + kUser + "Documents/A/B/C/" + profile}},
         {"~/.wine" + kUser + "Documents/A/B", "~/.wine" + kUser + "Documents/A"}},
        {"the Public user, other folders and near-miss names are ignored",
         {{mkProfile, "~/.wine/drive_c/users/Public/Documents/G/" + profile},
          {mkProfile, "~/Downloads/G/" + profile},
          {mkProfile, "~/.wine" + kUser + "Downloads/G/" + profile},
          {mkProfile, "~/.wine" + kUser + "Desktop/G/" + profile},
          {mkProfile, "~/.wine" + kUser + "Documents/G/Profiles.db3"},
          {mkProfile, "~/.wine" + kUser + "Documents/G/profiles.db3.bak"},
          {mkProfile, "~/.wine" + kUser + "Documents/G/profiles.db"},
          {mkFolder, "~/.wine" + kUser + "Documents/H/" + profile}},
         {}},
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
        for (const TMake& make : c.make) {
            home.Make(make);
        }
        const TProfileSearchRoots roots{
            home.Home(), c.winePrefix.empty() ? fs::path() : home.Real(c.winePrefix)};
        std::vector<fs::path> folders;
        if (!c.unreadable.empty() || !c.bound.first.empty()) {
            const fs::path unreadable = c.unreadable.empty() ? fs::path() : home.Real(c.unreadable);
            if (!unreadable.empty()) {
                fs::permissions(unreadable, fs::perms::none);
            }
            TChildEnd end = ceFailed;
            const std::optional<std::vector<fs::path>> found = FoldersFoundInChild(end, roots, [&] {
                return unreadable.empty()
                           ? BindAtSecondName(home.Real(c.bound.first), home.Real(c.bound.second))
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

} // namespace
} // namespace quendrill::test
