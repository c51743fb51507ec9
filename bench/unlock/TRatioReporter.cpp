// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

#include "bench/unlock/TRatioReporter.h"

#include <algorithm>
#include <cstdio>
#include <ostream>

namespace quendrill::bench {

namespace {

// A negative value stands for "not measured", the default in TTimes, and prints as a dash.
std::string Fixed(double value, int decimals) {
    if (value < 0) {
        return "-";
    }
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%.*f", decimals, value);
    return text.data();
}

// A zero or missing denominator also gives a dash, so there is never a division by zero.
std::string Ratio(double numerator, double denominator) {
    return numerator < 0 || denominator <= 0 ? "-" : Fixed(numerator / denominator, 3);
}

// Thousands separated by commas, as the tables in the documentation write them.
std::string Grouped(int value) {
    const std::string digits = std::to_string(value);
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits left are a multiple of three: 30000 gets one at i = 2,
        // with three left, giving 30,000.
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            grouped += ',';
        }
        grouped += digits[i];
    }
    return grouped;
}

// Sorts its own copy, so the caller's order is kept. The list must not be empty; TimesOf checks
// that first. An even count averages the middle two: 1, 2, 4, 9 gives 3.
double MedianOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

} // namespace

TRatioReporter::TRatioReporter(std::vector<TRatioRow> rows)
    : benchmark::ConsoleReporter(OO_Tabular), rows_(std::move(rows)) {}

void TRatioReporter::ReportRuns(const std::vector<Run>& reports) {
    benchmark::ConsoleReporter::ReportRuns(reports);
    for (const Run& run : reports) {
        // A failed run adds no times, so a benchmark with nothing but failures shows dashes.
        if (run.error_occurred) {
            continue;
        }
        // function_name is the name as registered, without the suffixes the library adds for
        // iterations or repetitions, so it matches the names kept in the rows.
        TRuns& runs = runs_[run.run_name.function_name];
        if (run.run_type == Run::RT_Iteration) {
            runs.real.push_back(run.GetAdjustedRealTime());
            runs.cpu.push_back(run.GetAdjustedCPUTime());
            runs.unlocks += run.iterations;
        } else if (run.aggregate_name == "median") {
            // With only the aggregates displayed, the runs never reach this reporter. Every
            // repetition is one unlock.
            runs.median = {run.GetAdjustedRealTime(), run.GetAdjustedCPUTime(), run.repetitions};
        }
    }
}

// A benchmark that never reported, for instance one filtered out on the command line, yields the
// defaults of -1 and so dashes in the table.
TRatioReporter::TTimes TRatioReporter::TimesOf(const std::string& benchmark) const {
    const auto found = runs_.find(benchmark);
    if (found == runs_.end()) {
        return {};
    }
    const TRuns& runs = found->second;
    // The library's median wins once it has arrived; with neither a median nor single runs, the
    // untouched defaults are returned.
    if (runs.median.real >= 0 || runs.real.empty()) {
        return runs.median;
    }
    return {MedianOf(runs.real), MedianOf(runs.cpu), runs.unlocks};
}

void TRatioReporter::Finalize() {
    std::ostream& out = GetOutputStream();
    out << "\nMedian time per unlock (ms), each unlock on a fresh copy of the profile:\n\n"
        << "| settings | index on Name | unlocks timed | UnlockProfile | design floor "
           "| outcome floor | UnlockProfile / design floor | design floor / outcome floor "
           "| UnlockProfile / design floor, CPU time |\n"
        << "|---:|:---:|---:|---:|---:|---:|---:|---:|---:|\n";
    for (const TRatioRow& row : rows_) {
        // The indexes follow TRatioRow::benchmarks: 0 the program, 1 the design floor, 2 the
        // outcome floor. The ratios below rely on that order.
        std::array<TTimes, 3> times{};
        std::string unlocks;
        for (std::size_t i = 0; i < times.size(); ++i) {
            times[i] = TimesOf(row.benchmarks[i]);
            unlocks += (i == 0 ? "" : " / ") + std::to_string(times[i].unlocks);
        }
        out << "| " << Grouped(row.settings) << " | " << (row.indexed ? "yes" : "no") << " | "
            << unlocks << " | " << Fixed(times[0].real, 1) << " | " << Fixed(times[1].real, 1)
            << " | " << Fixed(times[2].real, 1) << " | " << Ratio(times[0].real, times[1].real)
            << " | " << Ratio(times[1].real, times[2].real) << " | "
            << Ratio(times[0].cpu, times[1].cpu) << " |\n";
    }
    out.flush();
}

} // namespace quendrill::bench
