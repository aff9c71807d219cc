// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/events/clock_random.h"

#include <chrono>

namespace platform {

ClockRandom::ClockRandom()
    : engine_(static_cast<std::mt19937_64::result_type>(
          std::chrono::high_resolution_clock::now().time_since_epoch().count())) {}

double ClockRandom::next() {
    double r = uniform_(engine_);
    // The distribution may round up to 1.0 on some libraries; the callers
    // compute floor(count * r) and need it below count.
    return r < 1.0 ? r : 0.0;
}

}  // namespace platform
