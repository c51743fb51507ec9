// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

// The unlock against the floor of its design and the floor of its outcome, on generated
// profiles on the disk given as the one argument. Every unlock works on a fresh copy of the
// profile, made while the clock is stopped.
#include "bench/unlock/BenchProfile.h"
#include "bench/unlock/Contenders.h"
#include "bench/unlock/CopyToDisk.h"
#include "bench/unlock/TRatioReporter.h"
#include "support/TTempDir.h"

#include <benchmark/benchmark.h>

#include <array>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

namespace quendrill::bench {

namespace {

using test::TProfileFacts;

struct TProfileSize {
    int settings;
    // One unlock per repetition, the repetitions of all contenders interleaved at random, so
    // that a slow minute of the shared machine does not fall on one contender only. Without an
    // index every update scans the table, so the largest profile costs the square of its size:
    // fewer unlocks there keep the whole run within minutes.
    int repetitions;
};

constexpr std::array<TProfileSize, 3> kSizes = {{{300, 31}, {3'000, 11}, {30'000, 5}}};

void RunUnlocks(benchmark::State& state, const TContender& contender, const std::string& profile,
                const std::string& copy, const TProfileFacts& facts, bool indexed) {
    try {
        for (auto _ : state) {
            state.PauseTiming();
            CopyToDisk(profile, copy);
            state.ResumeTiming();

            contender.unlock(copy);

            state.PauseTiming();
            if (!IsUnlocked(copy, facts)) {
                state.SkipWithError("the unlock did not set exactly the progress settings");
            }
            state.ResumeTiming();
        }
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
    state.counters["settings"] = facts.settings;
    state.counters["indexed"] = indexed ? 1 : 0;
    state.counters["updates"] = facts.progressSettings;
    state.counters["name_bytes"] = static_cast<double>(facts.nameBytes);
}

int RunAll(const std::string& parent) {
    const test::TTempDir folder(parent);
    std::vector<TRatioRow> rows;
    for (const TProfileSize& size : kSizes) {
        for (const bool indexed : {false, true}) {
            const std::string shape =
                std::to_string(size.settings) + (indexed ? "/indexed" : "/plain");
            const std::string profile = folder.File("profile-" + std::to_string(size.settings) +
                                                    (indexed ? "-indexed" : "-plain") + ".db3");
            const TProfileFacts facts = WriteBenchProfile(profile, size.settings, indexed);

            TRatioRow row{size.settings, indexed, {}};
            for (std::size_t i = 0; i < kContenders.size(); ++i) {
                const TContender& contender = kContenders[i];
                const std::string name = std::string(contender.name) + "/" + shape;
                const std::string copy = folder.File(std::string(contender.name) + ".db3");
                benchmark::RegisterBenchmark(name.c_str(), RunUnlocks, contender, profile, copy,
                                             facts, indexed)
                    ->Unit(benchmark::kMillisecond)
                    ->UseRealTime()
                    ->Iterations(1)
                    ->Repetitions(size.repetitions);
                row.benchmarks[i] = name;
            }
            rows.push_back(std::move(row));
        }
    }
    TRatioReporter reporter(std::move(rows));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    return 0;
}

} // namespace

} // namespace quendrill::bench

int main(int argc, char** argv) {
    // Defaults of this benchmark, placed first so that the command line can still override
    // them: repetitions interleaved at random, and only their aggregates on the console (the
    // JSON output keeps every run).
    std::vector<char*> arguments(argv, argv + argc);
    std::array<std::string, 2> defaults = {"--benchmark_enable_random_interleaving=true",
                                           "--benchmark_display_aggregates_only=true"};
    arguments.insert(arguments.begin() + 1, {defaults[0].data(), defaults[1].data()});
    int count = static_cast<int>(arguments.size());
    argv = arguments.data();
    benchmark::Initialize(&count, argv);
    argc = count;
    if (argc != 2) {
        std::cerr << "Usage: " << argv[0] << " [benchmark options] FOLDER\n"
                  << "FOLDER: where the profiles are written, on the disk to be measured\n";
        return 2;
    }
    try {
        const int status = quendrill::bench::RunAll(argv[1]);
        benchmark::Shutdown();
        return status;
    } catch (const std::exception& e) {
        std::cerr << e.what() << '\n';
        return 1;
    }
}
