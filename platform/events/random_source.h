// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace platform {

// A uniform pseudo-random number in [0, 1).
class RandomSource {
  public:
    virtual ~RandomSource() = default;
    virtual double next() = 0;
};

}  // namespace platform
