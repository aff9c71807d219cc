// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <random>

#include "platform/events/random_source.h"

namespace platform {

// Uniform numbers in [0, 1) from a generator seeded from the clock, as the
// programs' random draws expect.
class ClockRandom final : public RandomSource {
  public:
    ClockRandom();
    double next() override;

  private:
    std::mt19937_64 engine_{};
    std::uniform_real_distribution<double> uniform_{0.0, 1.0};
};

}  // namespace platform
