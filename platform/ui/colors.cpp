// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/colors.h"

#include <array>

namespace platform {

namespace {

// The classic system colours, by index (0x80000000 + index), as 0xRRGGBB.
constexpr std::array<std::uint32_t, 25> kSystemColors = {
    0xC8C8C8,  // 0 scroll bar
    0x000000,  // 1 desktop
    0x99B4D1,  // 2 active title bar
    0xBFCDDB,  // 3 inactive title bar
    0xF0F0F0,  // 4 menu bar
    0xFFFFFF,  // 5 window background
    0x646464,  // 6 window frame
    0x000000,  // 7 menu text
    0x000000,  // 8 window text
    0x000000,  // 9 title bar text
    0xB4B4B4,  // 10 active border
    0xF4F7FC,  // 11 inactive border
    0xABABAB,  // 12 application workspace
    0x0078D7,  // 13 highlight
    0xFFFFFF,  // 14 highlighted text
    0xF0F0F0,  // 15 button face
    0xA0A0A0,  // 16 button shadow
    0x6D6D6D,  // 17 disabled text
    0x000000,  // 18 button text
    0x000000,  // 19 inactive title bar text
    0xFFFFFF,  // 20 button highlight
    0x696969,  // 21 3D dark shadow
    0xE3E3E3,  // 22 3D light
    0x000000,  // 23 tooltip text
    0xFFFFE1,  // 24 tooltip background
};

}  // namespace

std::uint32_t paintedRgb(Color color) {
    if (isSystemColor(color)) {
        const std::uint32_t index = color & 0xFFu;
        return index < kSystemColors.size() ? kSystemColors[index] : 0;
    }
    return (static_cast<std::uint32_t>(redOf(color)) << 16) | (static_cast<std::uint32_t>(greenOf(color)) << 8) |
           blueOf(color);
}

}  // namespace platform
