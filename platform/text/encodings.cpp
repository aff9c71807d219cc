// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/text/encodings.h"

#include <array>
#include <cstddef>

namespace platform {

namespace {

// Windows-1252 bytes 0x80..0x9F as Unicode code points. The five bytes the
// code page leaves undefined map to the C1 control of the same number, as
// the system's own conversion does, so every byte decodes to something.
constexpr std::array<char32_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Bytes below 0x80 and from 0xA0 on are their own code point; only 0x80..0x9F go through the
// table, so 0x85 reads entry 5.
char32_t cp1252ToUnicode(unsigned char b) {
    if (b >= 0x80 && b <= 0x9F) {
        return kCp1252High[b - 0x80];
    }
    return b;
}

// The Windows-1252 byte for a code point, or -1 where the code page has none.
int unicodeToCp1252(char32_t c) {
    // Code points equal to their byte return at once. Any other code point costs a search of the
    // 32 table entries, and a C1 control is found only where the table holds it.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        return static_cast<int>(c);
    }
    for (std::size_t i = 0; i < kCp1252High.size(); ++i) {
        if (kCp1252High[i] == c) {
            return static_cast<int>(0x80 + i);
        }
    }
    return -1;
}

}  // namespace

// Only A to Z change, so bytes from 0x80 on pass untouched and both UTF-8 and Windows-1252 text
// survive.
std::string lowerAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

bool nextUtf8(std::string_view s, std::size_t& pos, char32_t& out) {
    // The caller must give pos < s.size(): s[pos] is read unchecked.
    const auto b0 = static_cast<unsigned char>(s[pos]);
    if (b0 < 0x80) {
        out = b0;
        ++pos;
        return true;
    }
    std::size_t len = 0;
    char32_t c = 0;
    char32_t min = 0;
    // Each branch sets the sequence length, the lead's payload bits and the smallest code point
    // that length may carry. Continuation bytes 0x80..0xBF and leads from 0xF8 on fall through to
    // false.
    if ((b0 & 0xE0) == 0xC0) {
        len = 2;
        c = b0 & 0x1F;
        min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3;
        c = b0 & 0x0F;
        min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4;
        c = b0 & 0x07;
        min = 0x10000;
    } else {
        return false;
    }
    // A sequence cut short by the end of the text fails rather than reading past it.
    if (pos + len > s.size()) {
        return false;
    }
    for (std::size_t i = 1; i < len; ++i) {
        const auto b = static_cast<unsigned char>(s[pos + i]);
        if ((b & 0xC0) != 0x80) {
            return false;
        }
        c = (c << 6) | (b & 0x3F);
    }
    // Rejects overlong forms (C0 80 gives 0, below 0x80), leads F5..F7 (above U+10FFFF) and
    // encoded surrogates (ED A0 80 gives 0xD800).
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        return false;
    }
    // Every false return comes before this, so pos moves only on success.
    out = c;
    pos += len;
    return true;
}

bool isValidUtf8(std::string_view s) {
    std::size_t pos = 0;
    char32_t c = 0;
    while (pos < s.size()) {
        if (!nextUtf8(s, pos, c)) {
            return false;
        }
    }
    return true;
}

std::u32string codePointsOf(std::string_view utf8) {
    std::u32string out;
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        char32_t c = 0;
        // A failed byte is skipped alone, so "A" followed by a lone C3 gives 'A' then U+FFFD, and
        // each bad byte gives its own U+FFFD.
        if (!nextUtf8(utf8, pos, c)) {
            c = U'\uFFFD';
            ++pos;
        }
        out += c;
    }
    return out;
}

// No range check: the caller keeps c within U+10FFFF. U+00E9 gives C3 A9 (0xE9 >> 6 = 3, 0xE9 &
// 0x3F = 0x29).
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

char32_t windows1252ToUnicode(unsigned char byte) {
    return cp1252ToUnicode(byte);
}

std::string decodeForDisplay(std::string_view bytes) {
    // Windows-1252 text that also happens to be valid UTF-8 is read as UTF-8; plain ASCII comes
    // back unchanged.
    if (isValidUtf8(bytes)) {
        return std::string(bytes);
    }
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char ch : bytes) {
        appendUtf8(out, cp1252ToUnicode(static_cast<unsigned char>(ch)));
    }
    return out;
}

std::string encodeForFile(std::string_view utf8) {
    if (!isValidUtf8(utf8)) {
        // Not text that was typed: keep the bytes rather than guess.
        return std::string(utf8);
    }
    std::string out;
    out.reserve(utf8.size());
    std::size_t pos = 0;
    char32_t c = 0;
    while (pos < utf8.size()) {
        // The text was checked whole above, so each decode succeeds and the result can be ignored.
        nextUtf8(utf8, pos, c);
        const int b = unicodeToCp1252(c);
        // One character outside the code page keeps the whole text as UTF-8, so a file is never
        // half in each: "é" becomes one byte, but a text with "→" stays UTF-8 throughout.
        if (b < 0) {
            return std::string(utf8);
        }
        out += static_cast<char>(b);
    }
    return out;
}

}  // namespace platform
