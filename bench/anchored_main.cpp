// SPDX-License-Identifier: GPL-3.0-or-later
// The main of the benchmarks that need nothing set up before their runs.
#include "bench/anchored.h"

int main(int argc, char** argv) {
    return bench::runAnchored(argc, argv);
}
