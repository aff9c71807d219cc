// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// The files' text is bytes in a single-byte code page (Windows-1252), or
// UTF-8 where a teacher's editor wrote that; what the programs show and
// what a user types is UTF-8.

// Text for display (UTF-8): the bytes as they stand where they are valid
// UTF-8, decoded from Windows-1252 otherwise.
std::string decodeForDisplay(std::string_view bytes);

// The character a byte stands for in Windows-1252, as decodeForDisplay
// decodes it.
char32_t windows1252ToUnicode(unsigned char byte);

// `s` with the letters A to Z made small and every other byte as it stands:
// for names and markup inside files, not for what a teacher wrote.
std::string lowerAscii(std::string_view s);

// The one UTF-8 decoder of the programs. Reads the character at `pos` of
// `s` strictly (no overlong forms, no surrogates, nothing past U+10FFFF) and
// moves `pos` past it; false, with `pos` where it was, where the bytes there
// are not well-formed UTF-8.
bool nextUtf8(std::string_view s, std::size_t& pos, char32_t& out);
bool isValidUtf8(std::string_view s);
// The characters of a UTF-8 text; a byte that begins no well-formed
// character stands for U+FFFD.
std::u32string codePointsOf(std::string_view utf8);

// Appends the UTF-8 bytes of one character (at most U+10FFFF, no surrogate).
void appendUtf8(std::string& out, char32_t c);

// Bytes for a file from typed text (UTF-8): Windows-1252 where every
// character fits, UTF-8 as it stands where one does not, so nothing is lost.
std::string encodeForFile(std::string_view utf8);

}  // namespace platform
