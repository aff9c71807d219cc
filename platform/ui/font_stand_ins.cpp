// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/font_stand_ins.h"

#include <algorithm>

#include "platform/text/encodings.h"

namespace platform {

namespace {

// Lookup ignores letter case and returns the first match, so each family should appear once. Only
// the Arial Black entry sets a minimum weight (900); every other entry leaves the requested weight
// alone.
constexpr std::array<FontStandIn, 4> kStandIns = {{
    {"Arial", {"Liberation Sans", "DejaVu Sans"}, 0},
    {"Arial Black", {"DejaVu Sans", "Liberation Sans"}, 900},
    {"NATURALBORN", {"URW Gothic", "DejaVu Sans"}, 0},
    {"MS Sans Serif", {"DejaVu Sans", "Liberation Sans"}, 0},
}};

// What a face without a stand-in falls back to where it is missing.
constexpr std::array<std::string_view, 2> kFreeFaces = {"Liberation Sans", "DejaVu Sans"};

}  // namespace

std::span<const FontStandIn> fontStandIns() {
    return kStandIns;
}

// Both sides are lowercased on every call and the table is scanned in order. The pointer returned
// points into the static table, so it stays valid for the life of the program.
const FontStandIn* fontStandInFor(std::string_view family) {
    const std::string wanted = lowerAscii(family);
    for (const FontStandIn& s : kStandIns) {
        if (lowerAscii(s.family) == wanted) {
            return &s;
        }
    }
    return nullptr;
}

std::vector<std::string> facesFor(const FontDesc& font) {
    const FontStandIn* standIn = fontStandInFor(font.name);
    std::vector<std::string> faces;
    if (standIn == nullptr) {
        faces.push_back(font.name);
    }
    // Examples: "arial" gives Liberation Sans, DejaVu Sans (its own name is left out), while
    // "Tahoma" gives Tahoma, Liberation Sans, DejaVu Sans.
    for (std::string_view face : standIn != nullptr ? standIn->faces : kFreeFaces) {
        faces.emplace_back(face);
    }
    return faces;
}

int drawnWeight(const FontDesc& font) {
    const FontStandIn* standIn = fontStandInFor(font.name);
    // Examples: Arial Black at 400 gives max(400, 900) = 900; Arial at 0 is clamped to 1; any face
    // at 1500 gives 1000.
    return std::max(std::clamp<int>(font.weight, 1, 1000), standIn != nullptr ? standIn->minimumWeight : 0);
}

}  // namespace platform
