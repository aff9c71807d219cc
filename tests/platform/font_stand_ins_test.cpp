// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/font_stand_ins.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::FontDesc;

FontDesc fontNamed(std::string name, int weight) {
    FontDesc f = platform::font(std::move(name), 12);
    f.weight = static_cast<std::int16_t>(weight);
    return f;
}

TEST(FontStandIns, DrawAMissingFaceWithItsStandInsAndTheWeightTheyNeed) {
    struct Case {
        const char* name;
        int weight;
        std::vector<std::string> faces;
        int drawn;
    };
    const Case cases[] = {
        {"Arial", 400, {"Liberation Sans", "DejaVu Sans"}, 400},
        // A heavy face is drawn heavy even where the program asks for a normal weight.
        {"arial black", 400, {"DejaVu Sans", "Liberation Sans"}, 900},
        {"NaturalBorn", 700, {"URW Gothic", "DejaVu Sans"}, 700},
        // A face with no stand-in is asked for by its own name first.
        {"Comic Relief", 400, {"Comic Relief", "Liberation Sans", "DejaVu Sans"}, 400},
        // Weights beyond what a font system takes are brought into its range.
        {"Arial", 0, {"Liberation Sans", "DejaVu Sans"}, 1},
        {"Arial", 1200, {"Liberation Sans", "DejaVu Sans"}, 1000},
    };
    for (const Case& c : cases) {
        const FontDesc f = fontNamed(c.name, c.weight);
        EXPECT_EQ(platform::facesFor(f), c.faces) << c.name;
        EXPECT_EQ(platform::drawnWeight(f), c.drawn) << c.name << " " << c.weight;
    }
}

}  // namespace
