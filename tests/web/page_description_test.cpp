// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <ios>
#include <string>

#include "platform/types.h"
#include "platform/ui/controls.h"
#include "platform/web/page_description.h"

namespace {

// Colours keep red in the low byte, so rgb(0x12, 0x34, 0x56) must come out as #123456 and not
// reversed; system colours resolve through the palette.
TEST(WebColours, ResolvesSystemColoursAndKeepsRedInTheLowByte) {
    struct Case {
        platform::Color color;
        const char* css;
    };
    // The last case sets the system flag with index 0xFF, which the palette lacks, and expects
    // black.
    const Case cases[] = {
        {platform::kRed, "#ff0000"},
        {platform::kBlue, "#0000ff"},
        {platform::rgb(0x12, 0x34, 0x56), "#123456"},
        {platform::kSystemButtonFace, "#f0f0f0"},
        {platform::kSystemWindowBackground, "#ffffff"},
        {platform::kSystemWindowText, "#000000"},
        {platform::kSystemColorFlag | 0xFFu, "#000000"},  // an index the palette lacks
    };
    for (const Case& c : cases) {
        // std::hex makes a failure print the colour's raw value in hexadecimal, where the byte
        // order is visible.
        EXPECT_EQ(platform::web::cssColor(c.color), c.css) << std::hex << c.color;
    }
}

// The face the control asks for is sent together with fallback faces and a numeric weight, here
// 900 for Arial Black at size 18.
TEST(WebFonts, CarryTheFacesAndWeightThePlatformDrawsWith) {
    platform::Label label("lblTitle");
    label.setFont(platform::font("Arial Black", 18));
    const std::string sent = platform::web::describeControl(label, 1, 0);
    EXPECT_NE(sent.find(R"("name":"Arial Black","faces":["DejaVu Sans","Liberation Sans"],"size":18,"weight":900)"),
              std::string::npos)
        << sent;
}

TEST(WebText, DecodesAsShownAndEscapesForTheScript) {
    // A teacher's Windows-1252 byte reaches the page as the letter it shows.
    EXPECT_EQ(platform::web::jsonText("caf\xE9"), "\"caf\xC3\xA9\"");
    // Text that is already UTF-8 passes through unchanged, so the é is not encoded twice.
    EXPECT_EQ(platform::web::jsonText("caf\xC3\xA9"), "\"caf\xC3\xA9\"");
    EXPECT_EQ(platform::web::jsonText("a\"b\\c\r\n\t\x01"), R"("a\"b\\c\r\n\t\u0001")");
}

}  // namespace
