// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

// The search for profiles on two generated homes, written into the folder given as the one
// argument: 200 Proton prefixes, each laid out as Proton lays out a new one, a quarter of them
// with a profile; and a large home of 400 prefixes, each with the folders Wine 8.0 makes in a
// new prefix, and 100 installed Windows games, whose install folders hold thousands of
// subfolders each, half of them with a profile. Measured with a warm cache: each home is
// searched once before the clock runs.
#include "app/ProfileFolders.h"
#include "support/Files.h"
#include "support/TTempDir.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <exception>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace quendrill::bench {

namespace {

namespace fs = std::filesystem;

constexpr int kPrefixes = 200;
constexpr int kLargePrefixes = 400;
constexpr int kInstalledGames = 100;
// An install folder's subfolders, level by level: 6 at its top, 5 in each of those, and so on,
// 2,586 in all, 786 of them within the four levels below it that the search looks in.
constexpr std::array kInstallBranching = {6, 5, 5, 4, 3};

// The folders of a Wine user in a fresh Proton prefix, and those a game adds.
constexpr std::array kUserFolders = {
    "AppData/Local/Microsoft/Windows/INetCache",
    "AppData/Local/Microsoft/Windows/History",
    "AppData/Local/Temp",
    "AppData/Local/CrashDumps",
    "AppData/LocalLow",
    "AppData/Roaming/Microsoft/Windows/Start Menu/Programs",
    "AppData/Roaming/Microsoft/Windows/Templates",
    "AppData/Roaming/Microsoft/Crypto",
    "Contacts",
    "Desktop",
    "Documents",
    "Downloads",
    "Favorites",
    "Links",
    "Music",
    "Pictures",
    "Saved Games",
    "Searches",
    "Temp",
    "Videos",
};

// The folders below drive_c of a new prefix of Wine 8.0 (Debian 12's), its Windows folder and
// the user's temporary folder left out, as `wineboot --init` makes them.
constexpr std::array kNewPrefixFolders = {
    "Program Files/Common Files/Microsoft Shared/TextConv",
    "Program Files/Common Files/System/ADO",
    "Program Files/Common Files/System/OLE DB",
    "Program Files/Internet Explorer",
    "Program Files/Windows Media Player",
    "Program Files/Windows NT/Accessories",
    "Program Files (x86)/Common Files",
    "ProgramData/Microsoft/Windows/Start Menu/Programs/Administrative Tools",
    "ProgramData/Microsoft/Windows/Start Menu/Programs/StartUp",
    "ProgramData/Microsoft/Windows/Templates",
    "users/Public/Desktop",
    "users/Public/Documents",
    "users/Public/Music",
    "users/Public/Pictures",
    "users/Public/Videos",
    "users/steamuser/AppData/Local/Microsoft/Windows/History",
    "users/steamuser/AppData/Local/Microsoft/Windows/INetCache",
    "users/steamuser/AppData/Local/Microsoft/Windows/INetCookies",
    "users/steamuser/AppData/LocalLow",
    "users/steamuser/AppData/Roaming/Microsoft/Windows/Network Shortcuts",
    "users/steamuser/AppData/Roaming/Microsoft/Windows/Printer Shortcuts",
    "users/steamuser/AppData/Roaming/Microsoft/Windows/Recent",
    "users/steamuser/AppData/Roaming/Microsoft/Windows/SendTo",
    "users/steamuser/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Administrative Tools",
    "users/steamuser/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/StartUp",
    "users/steamuser/AppData/Roaming/Microsoft/Windows/Themes",
    "users/steamuser/Contacts",
    "users/steamuser/Desktop",
    "users/steamuser/Documents",
    "users/steamuser/Downloads",
    "users/steamuser/Favorites",
    "users/steamuser/Links",
    "users/steamuser/Music",
    "users/steamuser/Pictures",
    "users/steamuser/Saved Games",
    "users/steamuser/Searches",
    "users/steamuser/Videos",
};

void WriteHome(const fs::path& home) {
    const fs::path library = home / ".local/share/Steam/steamapps";
    for (int i = 0; i < kPrefixes; ++i) {
        const fs::path users =
            library / "compatdata" / std::to_string(100000 + i) / "pfx" / "drive_c" / "users";
        for (const char* folder : {"Desktop", "Documents", "Music", "Pictures", "Videos"}) {
            fs::create_directories(users / "Public" / folder);
        }
        const fs::path user = users / "steamuser";
        for (const char* folder : kUserFolders) {
            fs::create_directories(user / folder);
        }
        const fs::path game = user / "Documents/My Games" / ("Game " + std::to_string(i));
        fs::create_directories(game / "Screenshots");
        test::WriteFileBytes((game / "settings.ini").string(), "[Video]\n");
        fs::create_directories(user / "AppData/Local" / ("Studio" + std::to_string(i)) / "Logs");
        if (i % 4 == 0) {
            test::WriteFileBytes((game / "profiles.db3").string(), "");
        }
    }
}

// The subfolders of an install folder, from the level given down.
void WriteInstallTree(const fs::path& folder, std::size_t level = 0) {
    if (level == kInstallBranching.size()) {
        fs::create_directories(folder);
        return;
    }
    for (int i = 0; i < kInstallBranching[level]; ++i) {
        WriteInstallTree(folder / ("Content" + std::to_string(i)), level + 1);
    }
}

// appmanifest_<appid>.acf, the part the search reads, as Steam writes it.
std::string AppManifest(const std::string& appId, const std::string& name) {
    return "\"AppState\"\n{\n\t\"appid\"\t\t\"" + appId +
           "\"\n\t\"Universe\"\t\t\"1\"\n\t\"name\"\t\t\"" + name +
           "\"\n\t\"StateFlags\"\t\t\"4\"\n\t\"installdir\"\t\t\"" + name + "\"\n}\n";
}

void WriteLargeHome(const fs::path& home) {
    const fs::path library = home / ".local/share/Steam/steamapps";
    for (int i = 0; i < kLargePrefixes; ++i) {
        const std::string appId = std::to_string(200000 + i);
        const fs::path driveC = library / "compatdata" / appId / "pfx" / "drive_c";
        for (const char* folder : kNewPrefixFolders) {
            fs::create_directories(driveC / folder);
        }
        if (i >= kInstalledGames) {
            continue;
        }
        const std::string name = "Game " + std::to_string(i);
        test::WriteFileBytes((library / ("appmanifest_" + appId + ".acf")).string(),
                             AppManifest(appId, name));
        WriteInstallTree(library / "common" / name);
        // A profile in half of the games: where Unreal keeps its saves, three folders below
        // AppData/Local, or two below Documents.
        const fs::path user = driveC / "users/steamuser";
        const fs::path saves =
            i % 2 == 0 ? user / "AppData/Local" / ("Game" + std::to_string(i)) / "Saved/SaveGames"
                       : user / "Documents/My Games" / name;
        fs::create_directories(saves);
        test::WriteFileBytes((saves / "profiles.db3").string(), "");
    }
}

void Search(benchmark::State& state, const fs::path& home, std::size_t profiles) {
    const TProfileSearchRoots roots{home, {}};
    TFoundProfileFolders found = FindProfileFolders(roots, std::stop_token());
    // The time until the dialog is first offered places: once the places where saves are kept
    // have been searched, or at the end when they hold no profile.
    std::chrono::duration<double, std::milli> untilOffered{};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        std::optional<std::chrono::steady_clock::time_point> offered;
        found = FindProfileFolders(roots, std::stop_token(), kMaxListedFolders,
                                   [&offered](const std::vector<TProfileFolder>& /*folders*/) {
                                       offered = std::chrono::steady_clock::now();
                                   });
        untilOffered += offered.value_or(std::chrono::steady_clock::now()) - start;
        benchmark::DoNotOptimize(found);
    }
    if (found.folders.size() != profiles) {
        state.SkipWithError("the search did not find the profiles");
    }
    state.counters["offered_ms"] =
        benchmark::Counter(untilOffered.count(), benchmark::Counter::kAvgIterations);
    state.counters["listed"] = static_cast<double>(found.listed);
    state.counters["cap"] = static_cast<double>(kMaxListedFolders);
}

} // namespace

} // namespace quendrill::bench

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (argc != 2) {
        std::cerr << "Usage: " << argv[0] << " [benchmark options] FOLDER\n"
                  << "FOLDER: where the homes are written, on the disk to be measured\n";
        return 2;
    }
    try {
        namespace bench = quendrill::bench;
        const quendrill::test::TTempDir folder{std::filesystem::path(argv[1])};
        const std::filesystem::path home = folder.Path() / "home";
        const std::filesystem::path largeHome = folder.Path() / "large home";
        bench::WriteHome(home);
        bench::WriteLargeHome(largeHome);
        for (const auto& [name, searched] :
             {std::pair{"FindProfileFolders/200 prefixes", home},
              std::pair{"FindProfileFolders/400 prefixes, 100 games installed", largeHome}}) {
            benchmark::RegisterBenchmark(name, bench::Search, searched,
                                         quendrill::kOfferedProfileFolders)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->Repetitions(9)
                ->ReportAggregatesOnly(true);
        }
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        return 0;
    } catch (const std::exception& e) {
        std::cerr << e.what() << '\n';
        return 1;
    }
}
