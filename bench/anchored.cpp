// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/anchored.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace bench {

namespace {

// One side of a pair: a benchmark's printed name, and the counter to read from it, where an empty
// counter selects the real time per iteration.
struct Side {
    std::string name;
    std::string counter;
};

struct Pair {
    Side figure;
    Side anchor;
};

// Filled by the Anchored objects of the program, before main.
std::vector<Pair>& pairs() {
    // A function-local static, so the Anchored objects built during static initialisation in any
    // translation unit find the vector already constructed.
    static std::vector<Pair> all;
    return all;
}

// The name of a run as the pairs give it: function and arguments, without
// what the repetitions and time settings add.
std::string nameOf(const benchmark::BenchmarkReporter::Run& run) {
    // A function "BM_X" with args "0/0" gives "BM_X/0/0"; with no args it gives "BM_X" alone.
    return run.run_name.args.empty() ? run.run_name.function_name
                                     : run.run_name.function_name + "/" + run.run_name.args;
}

std::string describe(const Side& side) {
    return side.counter.empty() ? side.name : side.name + " " + side.counter;
}

// The console's table as usual, and each repetition's values kept for the
// ratios at the end.
class AnchoredReporter final : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // Only the repetitions themselves are kept, not the aggregate rows the library adds
            // for repeated runs.
            if (run.run_type != Run::RT_Iteration) {
                continue;
            }
            const std::string name = nameOf(run);
            // One failed repetition marks the whole name, so median() refuses every side that
            // reads it, whatever its counter.
            if (run.error_occurred) {
                failed.insert(name);
                continue;
            }
            // The accumulated time is in seconds; for example, 0.5 s over 10 iterations is 0.05 s,
            // stored as 50 ms. Zero iterations skips the division.
            const double perIteration = run.iterations == 0
                                            ? run.real_accumulated_time
                                            : run.real_accumulated_time / static_cast<double>(run.iterations);
            // The time is kept under the empty counter, the same key a Side with no counter looks
            // up.
            values[{name, ""}].push_back(perIteration * 1000.0);
            // Each user counter is kept under its own key beside the time, one value per
            // repetition.
            for (const auto& [counter, value] : run.counters) {
                values[{name, counter}].push_back(value.value);
            }
        }
    }

    // The median of a side's repetitions; false when it never ran cleanly.
    bool median(const Side& side, double& out) const {
        const auto found = values.find({side.name, side.counter});
        if (found == values.end() || found->second.empty() || failed.count(side.name) != 0) {
            return false;
        }
        std::vector<double> v = found->second;
        std::sort(v.begin(), v.end());
        const std::size_t n = v.size();
        // Sorted {1,2,3} gives 2; sorted {1,2,3,4} gives (2+3)/2 = 2.5.
        out = n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
        return true;
    }

    // Keyed by (benchmark name, counter); values are in repetition order.
    std::map<std::pair<std::string, std::string>, std::vector<double>> values;
    std::set<std::string> failed;
};

}  // namespace

bool smoke() {
    const char* value = std::getenv("WADEWAY_BENCH_SMOKE");
    return value != nullptr && *value != '\0' && std::string(value) != "0";
}

int iterations(int n) {
    return smoke() ? 1 : n;
}

std::size_t size(std::size_t full, std::size_t small) {
    return smoke() ? small : full;
}

Anchored::Anchored(std::string figure, std::string anchor, std::string counter, std::string anchorCounter) {
    // With no counter of its own, the anchor is read on the figure's counter, so Anchored("a",
    // "b", "above_idle_MB") compares that counter on both sides.
    if (anchorCounter.empty()) {
        anchorCounter = counter;
    }
    pairs().push_back(
        {{std::move(figure), std::move(counter)}, {std::move(anchor), std::move(anchorCounter)}});
}

int runAnchored(int argc, char** argv) {
    // Defaults first, so that the same flags on the command line win.
    std::vector<std::string> defaults =
        smoke() ? std::vector<std::string>{"--benchmark_repetitions=1", "--benchmark_min_time=0"}
                : std::vector<std::string>{"--benchmark_repetitions=3",
                                           "--benchmark_enable_random_interleaving=true"};
    // The pointers point into `defaults`, which must outlive Initialize; it lives until the
    // function returns.
    std::vector<char*> args{argv[0]};
    for (std::string& flag : defaults) {
        args.push_back(flag.data());
    }
    args.insert(args.end(), argv + 1, argv + argc);
    // The count leaves out the trailing null pointer, which keeps the array terminated as argv is.
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    // Initialize removes the flags it recognises, so any argument left over ends the program with
    // status 1 before anything runs.
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) {
        return 1;
    }
    AnchoredReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    // A pair that a filter left out is not printed; in the smoke run every
    // pair must have run.
    int missing = 0;
    std::printf("\nfigure / anchor (medians of the repetitions, time per iteration in ms):\n");
    // Pairs print in the order their Anchored objects were constructed.
    for (const Pair& pair : pairs()) {
        double figure = 0;
        double anchor = 0;
        const bool haveFigure = reporter.median(pair.figure, figure);
        const bool haveAnchor = reporter.median(pair.anchor, anchor);
        if (!haveFigure || !haveAnchor) {
            if (smoke()) {
                std::printf("  %s beside %s: no figure\n", describe(pair.figure).c_str(),
                            describe(pair.anchor).c_str());
                ++missing;
            }
            continue;
        }
        std::printf("  figure %s %.3f, anchor %s %.3f, ratio ", describe(pair.figure).c_str(), figure,
                    describe(pair.anchor).c_str(), anchor);
        // A zero anchor would divide by zero, so no ratio is printed for it.
        if (anchor != 0) {
            std::printf("%.3fx\n", figure / anchor);
        } else {
            std::printf("n/a (the anchor is 0)\n");
        }
    }
    for (const std::string& name : reporter.failed) {
        std::printf("  %s did not run to its end\n", name.c_str());
    }
    // `missing` only grows in the smoke run, so outside it the status is 0 whatever failed; in the
    // smoke run, any absent pair or failed benchmark gives 1.
    return missing == 0 && (!smoke() || reporter.failed.empty()) ? 0 : 1;
}

}  // namespace bench
