// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Every benchmark here is read beside an anchor measured in the same run, as
// the machine may be shared: a figure alone says little when four builds run
// beside it. A program declares its pairs with `Anchored`; its main runs them
// through runAnchored(), which interleaves the repetitions of all benchmarks
// in random order (so that a busy moment falls on figure and anchor alike)
// and ends with one line per pair: the figure, its anchor and their ratio.
//
// With WADEWAY_BENCH_SMOKE set, every benchmark runs once on its smallest
// input, and the program fails when a pair lacks its figure or its anchor:
// the ctest that keeps the benchmarks from rotting runs them so.
#include <cstddef>
#include <string>

namespace bench {

// True when the benchmarks are to run once on their smallest input.
bool smoke();

// `n`, or 1 in the smoke run.
int iterations(int n);

// `full`, or `small` in the smoke run.
std::size_t size(std::size_t full, std::size_t small);

// One figure read beside its anchor. Each side is a benchmark's name as it is
// printed (function and arguments, e.g. "playToSoundBareSink/0/0") and what is
// compared: its real time per iteration when `counter` is empty, else one of
// its counters. Declared at namespace scope, before main runs.
struct Anchored {
    Anchored(std::string figure, std::string anchor, std::string counter = {},
             std::string anchorCounter = {});
};

// benchmark::Initialize, the runs, and the figure/anchor/ratio lines; the
// program's exit status.
int runAnchored(int argc, char** argv);

}  // namespace bench
