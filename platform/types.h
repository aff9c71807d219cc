// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// A colour as the programs keep it: 0x00BBGGRR (red in the low byte), or a
// system colour 0x80000000 plus an index that the backend resolves.
using Color = std::uint32_t;

inline constexpr Color kSystemColorFlag = 0x80000000u;
inline constexpr Color kSystemWindowBackground = 0x80000005u;
inline constexpr Color kSystemWindowText = 0x80000008u;
inline constexpr Color kSystemButtonFace = 0x8000000Fu;

// The colours the programs name (the settings file's colour words among them).
inline constexpr Color kBlack = 0x00000000u;
inline constexpr Color kRed = 0x000000FFu;
inline constexpr Color kGreen = 0x0000FF00u;
inline constexpr Color kYellow = 0x0000FFFFu;
inline constexpr Color kBlue = 0x00FF0000u;
inline constexpr Color kMagenta = 0x00FF00FFu;
inline constexpr Color kCyan = 0x00FFFF00u;
inline constexpr Color kWhite = 0x00FFFFFFu;

constexpr bool isSystemColor(Color c) {
    return (c & kSystemColorFlag) != 0;
}
constexpr std::uint8_t redOf(Color c) {
    return static_cast<std::uint8_t>(c & 0xFF);
}
constexpr std::uint8_t greenOf(Color c) {
    return static_cast<std::uint8_t>((c >> 8) & 0xFF);
}
constexpr std::uint8_t blueOf(Color c) {
    return static_cast<std::uint8_t>((c >> 16) & 0xFF);
}
constexpr Color rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return static_cast<Color>(r) | (static_cast<Color>(g) << 8) | (static_cast<Color>(b) << 16);
}

// A truth value as the programs keep and pass it: 16 bits, true = -1, false = 0.
// A distinct type, so that a variant can tell it from a 16-bit integer.
struct Bool16 {
    std::int16_t value = 0;

    constexpr Bool16() = default;
    constexpr explicit Bool16(std::int16_t v) : value(v) {}
    static constexpr Bool16 of(bool b) { return Bool16(b ? std::int16_t{-1} : std::int16_t{0}); }
    constexpr explicit operator bool() const { return value != 0; }
    constexpr bool isTrue() const { return value != 0; }
    friend constexpr bool operator==(Bool16, Bool16) = default;
};

inline constexpr Bool16 kTrue{-1};
inline constexpr Bool16 kFalse{0};

// Lengths on windows are twips, 1/1440 inch. Positions may be fractional
// (a component control lays its parts out in single precision).
using Twips = float;

struct TwipsRect {
    Twips left = 0;
    Twips top = 0;
    Twips width = 0;
    Twips height = 0;

    constexpr bool contains(Twips x, Twips y) const {
        return x >= left && y >= top && x < left + width && y < top + height;
    }
    friend constexpr bool operator==(const TwipsRect&, const TwipsRect&) = default;
};

// A font as a value: face, size in points, weight (400 normal, 700 bold),
// style flags and character set.
struct FontDesc {
    std::string name = "MS Sans Serif";
    float size = 8.25f;
    std::int16_t weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;
    std::int16_t charset = 0;

    bool bold() const { return weight >= 700; }
    friend bool operator==(const FontDesc&, const FontDesc&) = default;
};

inline FontDesc font(std::string name, float size, bool bold = false) {
    FontDesc f;
    f.name = std::move(name);
    f.size = size;
    f.weight = bold ? 700 : 400;
    return f;
}

}  // namespace platform
