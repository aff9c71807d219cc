// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace platform {

// A colour as every backend paints it: 0xRRGGBB, with a system colour
// (0x80000000 + index) resolved to the classic desktop's value and an index
// past the known ones painted black.
std::uint32_t paintedRgb(Color color);

}  // namespace platform
