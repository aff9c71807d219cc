// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/text/text_compare.h"

#include <algorithm>
#include <cstdint>

#include "platform/text/case_fold/case_fold.h"
#include "platform/text/encodings.h"

namespace platform {

namespace {

bool isAscii(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

char asciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Plain ASCII folds to plain ASCII and decodes the same in both encodings:
// the common case (keys, structure lines) needs neither decoding nor ICU.
std::string foldAscii(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), asciiLower);
    return out;
}

bool isAsciiByte(char c) {
    return static_cast<unsigned char>(c) < 0x80;
}

enum class AsciiVerdict { Differ, Equal, Open };

// What the leading ASCII bytes of two texts decide. An ASCII byte is the
// same character in UTF-8 and in Windows-1252 and folds to its small letter
// alone, so every folded text begins with its leading ASCII bytes in small
// letters: where both texts hold an ASCII byte and these differ, so do the
// folded texts, and two wholly ASCII texts are equal only at equal length.
// Anything else is left to the fold (a non-ASCII letter may fold to ASCII,
// as the Kelvin sign folds to k).
AsciiVerdict compareAsciiPrefix(std::string_view a, std::string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (!isAsciiByte(a[i]) || !isAsciiByte(b[i])) {
            return AsciiVerdict::Open;
        }
        if (asciiLower(a[i]) != asciiLower(b[i])) {
            return AsciiVerdict::Differ;
        }
    }
    if (a.size() == b.size()) {
        return AsciiVerdict::Equal;
    }
    const std::string_view rest = a.size() > b.size() ? a.substr(common) : b.substr(common);
    return isAscii(rest) ? AsciiVerdict::Differ : AsciiVerdict::Open;
}

}  // namespace

std::string foldCase(std::string_view bytes) {
    if (isAscii(bytes)) {
        return foldAscii(bytes);
    }
    return foldUnicodeCase(decodeForDisplay(bytes));
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    switch (compareAsciiPrefix(a, b)) {
        case AsciiVerdict::Differ:
            return false;
        case AsciiVerdict::Equal:
            return true;
        case AsciiVerdict::Open:
            break;
    }
    // One side folded whole, the ASCII one where there is one (the structure
    // words, the end line), and the other compared as it folds: a text that
    // differs in its first letter beyond ASCII is passed over there, without
    // a fold of its own.
    if (isAscii(a)) {
        return FoldedText(a).matches(b);
    }
    return FoldedText(b).matches(a);
}

FoldedText::FoldedText(std::string_view text) : folded_(foldCase(text)) {}

bool FoldedText::matches(std::string_view line) const {
    // The line's leading ASCII bytes against the folded text, as above.
    std::size_t i = 0;
    for (; i < line.size() && isAsciiByte(line[i]); ++i) {
        if (i == folded_.size() || asciiLower(line[i]) != folded_[i]) {
            return false;
        }
    }
    if (i == line.size()) {
        return line.size() == folded_.size();
    }
    return foldedTailMatches(folded_, line, i);
}

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && equalsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

}  // namespace platform
