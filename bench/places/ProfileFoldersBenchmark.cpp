// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

// The search for profiles on a generated home of 200 Proton prefixes, each laid out as Proton
// lays out a new one, a quarter of them with a profile, written into the folder given as the
// one argument. Measured with a warm cache: the home is searched once before the clock runs.
#include "app/ProfileFolders.h"
#include "support/Files.h"
#include "support/TTempDir.h"

#include <benchmark/benchmark.h>

#include <array>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>

namespace quendrill::bench {

namespace {

namespace fs = std::filesystem;

constexpr int kPrefixes = 200;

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

void Search(benchmark::State& state, const fs::path& home) {
    const TProfileSearchRoots roots{home, {}};
    TFoundProfileFolders found = FindProfileFolders(roots, std::stop_token());
    for (auto _ : state) {
        found = FindProfileFolders(roots, std::stop_token());
        benchmark::DoNotOptimize(found);
    }
    if (found.folders.size() != kOfferedProfileFolders) {
        state.SkipWithError("the search did not find the profiles");
    }
    state.counters["prefixes"] = kPrefixes;
    state.counters["listed"] = static_cast<double>(found.listed);
    state.counters["cap"] = static_cast<double>(kMaxListedFolders);
}

} // namespace

} // namespace quendrill::bench

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (argc != 2) {
        std::cerr << "Usage: " << argv[0] << " [benchmark options] FOLDER\n"
                  << "FOLDER: where the home is written, on the disk to be measured\n";
        return 2;
    }
    try {
        const quendrill::test::TTempDir folder{std::filesystem::path(argv[1])};
        const std::filesystem::path home = folder.Path() / "home";
        quendrill::bench::WriteHome(home);
        benchmark::RegisterBenchmark("FindProfileFolders/200 prefixes", quendrill::bench::Search,
                                     home)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Repetitions(9)
            ->ReportAggregatesOnly(true);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        return 0;
    } catch (const std::exception& e) {
        std::cerr << e.what() << '\n';
        return 1;
    }
}
