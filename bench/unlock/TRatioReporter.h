// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#pragma once

#include <benchmark/benchmark.h>

#include <array>
#include <map>
#include <string>
#include <vector>

namespace quendrill::bench {

// One line of the summary: a profile shape and the benchmark of each contender on it.
struct TRatioRow {
    int settings = 0;
    bool indexed = false;
    std::array<std::string, 3> benchmarks; // the program, the design floor, the outcome floor
};

// The usual console output, followed by a table of the median time per unlock of each
// contender and the ratios that matter: the program against the floor of its design (on the
// clock and on the CPU), and that floor against the floor of the outcome.
class TRatioReporter final : public benchmark::ConsoleReporter {
public:
    explicit TRatioReporter(std::vector<TRatioRow> rows);

    void ReportRuns(const std::vector<Run>& reports) override;
    void Finalize() override;

private:
    // Milliseconds per unlock: the medians over the repetitions, wall-clock and on the CPU.
    struct TTimes {
        double real = -1;
        double cpu = -1;
        std::int64_t unlocks = 0;
    };
    // The runs of one benchmark, kept until the library's own median arrives or, with a single
    // repetition, in its place.
    struct TRuns {
        std::vector<double> real;
        std::vector<double> cpu;
        std::int64_t unlocks = 0;
        TTimes median;
    };

    [[nodiscard]] TTimes TimesOf(const std::string& benchmark) const;

    std::vector<TRatioRow> rows_;
    std::map<std::string, TRuns> runs_;
};

} // namespace quendrill::bench
