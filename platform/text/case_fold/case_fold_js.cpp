// SPDX-License-Identifier: GPL-3.0-or-later
#include <emscripten.h>

#include "platform/text/case_fold/case_fold.h"
#include "platform/text/encodings.h"

// The browser has no ICU; its JavaScript engine carries Unicode's case
// mappings. Full case folding is, code point by code point, the lower case of
// the upper case of the lower case ("ẞ" -> "ß" -> "SS" -> "ss", "ς" -> "Σ" ->
// "σ", "ᾼ" -> "ᾳ" -> "ΑΙ" -> "αι"), with two exceptions where the folding
// rule differs from that round trip: dotless "ı" folds to itself (not to "i"),
// and Cherokee folds to its capitals, the older letters, where the round trip
// ends on the small ones. Taking one code point at a time keeps toLowerCase's
// only context rule (final sigma) out.
// Checked against ICU for every code point of Unicode 15.
//
// The folded text is written into `out` when it fits in `capacity` bytes;
// the return value is its length in bytes either way.
// clang-format off
EM_JS(int, wadeway_fold_unicode_case, (const char* text, int size, char* out, int capacity), {
    let folded = "";
    for (const ch of new TextDecoder().decode(HEAPU8.subarray(text, text + size))) {
        if (ch.codePointAt(0) === 0x131) {
            folded += ch;
            continue;
        }
        const f = ch.toLowerCase().toUpperCase().toLowerCase();
        const cp = f.codePointAt(0);
        if (cp >= 0xAB70 && cp <= 0xABBF) {
            folded += String.fromCodePoint(cp - 0xAB70 + 0x13A0);
        } else if (cp >= 0x13F8 && cp <= 0x13FD) {
            folded += String.fromCodePoint(cp - 8);
        } else {
            folded += f;
        }
    }
    const bytes = new TextEncoder().encode(folded);
    if (bytes.length <= capacity) {
        HEAPU8.set(bytes, out);
    }
    return bytes.length;
});
// clang-format on

namespace platform {

std::string foldUnicodeCase(std::string_view utf8) {
    // No code point's folding takes more than three times its bytes ("ΐ", two
    // bytes, folds to three code points of two bytes each).
    std::string folded(utf8.size() * 3, '\0');
    const auto fold = [&] {
        return wadeway_fold_unicode_case(utf8.data(), static_cast<int>(utf8.size()), folded.data(),
                                         static_cast<int>(folded.size()));
    };
    int size = fold();
    if (static_cast<std::size_t>(size) > folded.size()) {
        folded.resize(static_cast<std::size_t>(size));
        size = fold();
    }
    folded.resize(static_cast<std::size_t>(size));
    return folded;
}

bool foldedTailMatches(std::string_view folded, std::string_view line, std::size_t from) {
    // The line's first bytes are ASCII, so the rest of it is valid UTF-8
    // exactly when the whole line is, and folds on its own as within it.
    return from <= folded.size() &&
           foldUnicodeCase(decodeForDisplay(line.substr(from))) == folded.substr(from);
}

}  // namespace platform
