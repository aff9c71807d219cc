// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace platform {

// A face the programs ask for that a Linux machine or a browser usually
// lacks, the free faces that stand in for it (the first one present wins),
// and the weight the stand-in needs to look like the original: a heavy face
// has no heavy variant of its own there.
struct FontStandIn {
    std::string_view family;
    std::array<std::string_view, 2> faces;
    int minimumWeight = 0;
};

// Every stand-in, for a backend that registers them with its font system.
std::span<const FontStandIn> fontStandIns();

// The stand-in for `family` (letter case ignored), or none.
const FontStandIn* fontStandInFor(std::string_view family);

// The faces to draw `font` with, best first: the stand-in's where it has one,
// else its own family followed by the free faces the site ships.
std::vector<std::string> facesFor(const FontDesc& font);

// The weight to draw `font` with (1 to 1000), at least its stand-in's.
int drawnWeight(const FontDesc& font);

}  // namespace platform
