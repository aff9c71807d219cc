// SPDX-License-Identifier: GPL-3.0-or-later
#include <unicode/bytestream.h>
#include <unicode/casemap.h>
#include <unicode/stringoptions.h>
#include <unicode/stringpiece.h>
#include <unicode/uchar.h>
#include <unicode/uniset.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>
#include <unicode/utypes.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "platform/text/case_fold/case_fold.h"
#include "platform/text/encodings.h"

namespace platform {

namespace {

bool isAsciiByte(char c) {
    return static_cast<unsigned char>(c) < 0x80;
}

char asciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// The characters that a UTF-8 sequence beginning with `lead` may encode
// (a few more where the sequence would be ill-formed); none where `lead`
// begins no sequence.
struct UTF8Range {
    UChar32 first = 1;
    UChar32 last = 0;
};

UTF8Range charactersLedBy(std::uint8_t lead) {
    if (lead >= 0xC2 && lead <= 0xDF) {
        const UChar32 first = static_cast<UChar32>(lead - 0xC0) << 6;
        return {first, first + 0x3F};
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        const UChar32 first = static_cast<UChar32>(lead - 0xE0) << 12;
        return {first, first + 0xFFF};
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        const UChar32 first = static_cast<UChar32>(lead - 0xF0) << 18;
        return {first, std::min<UChar32>(first + 0x3FFFF, 0x10FFFF)};
    }
    return {};
}

// The longest full case folding of one character is three characters.
constexpr std::int32_t kMaxFoldedUnits = 8;

std::int32_t foldCharacter(UChar32 c, char* out);

// The characters beyond ASCII that case folding changes, and among them
// those whose folding begins with an ASCII letter (the Kelvin sign, the long
// s, the sharp s, the ligatures ff to st, and a few more): a character in
// neither folds to itself, and one outside the second never to anything
// that begins with ASCII. Made once, from ICU's own data.
struct FoldingClasses {
    icu::UnicodeSet changes;
    icu::UnicodeSet toAscii;
    // By a line's first byte beyond ASCII: whether the character it begins
    // may fold to something beginning with ASCII, read as Windows-1252 or as
    // any UTF-8 character that this byte leads. Most such bytes cannot, and
    // a line that begins with one ("¿", "É") is passed over on one look.
    std::array<bool, 256> mayLeadToAscii{};

    FoldingClasses() {
        UErrorCode status = U_ZERO_ERROR;
        const USet* cwcf = u_getBinaryPropertySet(UCHAR_CHANGES_WHEN_CASEFOLDED, &status);
        const USet* cwcm = u_getBinaryPropertySet(UCHAR_CHANGES_WHEN_CASEMAPPED, &status);
        if (U_FAILURE(status) || cwcf == nullptr || cwcm == nullptr) {
            // Without the data, every character goes the whole way through ICU.
            changes.add(0x80, 0x10FFFF);
            toAscii.add(0x80, 0x10FFFF);
        } else {
            // Copied into sets of our own, which are not frozen as ICU's are.
            changes.addAll(*icu::UnicodeSet::fromUSet(cwcf));
            // The property is defined on the canonical decomposition, so it
            // leaves out the characters that fold to their own decomposition
            // (j with caron to j and a combining caron, h with line below, the
            // Greek iota and upsilon with dialytika and tonos): they change all
            // the same. Every character that folding changes has a case
            // mapping, so they are found among those.
            icu::UnicodeSet mapped;
            mapped.addAll(*icu::UnicodeSet::fromUSet(cwcm));
            mapped.removeAll(changes);
            for (std::int32_t r = 0; r < mapped.getRangeCount(); ++r) {
                for (UChar32 c = mapped.getRangeStart(r); c <= mapped.getRangeEnd(r); ++c) {
                    char piece[4 * kMaxFoldedUnits] = {};
                    char self[4] = {};
                    std::int32_t selfLength = 0;
                    U8_APPEND_UNSAFE(self, selfLength, c);
                    const std::int32_t length = foldCharacter(c, piece);
                    if (length != selfLength ||
                        std::string_view(piece, static_cast<std::size_t>(length)) !=
                            std::string_view(self, static_cast<std::size_t>(selfLength))) {
                        changes.add(c);
                    }
                }
            }
            for (std::int32_t r = 0; r < changes.getRangeCount(); ++r) {
                for (UChar32 c = changes.getRangeStart(r); c <= changes.getRangeEnd(r); ++c) {
                    char piece[4 * kMaxFoldedUnits] = {};
                    if (c >= 0x80 && (foldCharacter(c, piece) < 0 || isAsciiByte(piece[0]))) {
                        toAscii.add(c);
                    }
                }
            }
        }
        changes.freeze();
        toAscii.freeze();
        for (int byte = 0x80; byte <= 0xFF; ++byte) {
            const auto lead = static_cast<std::uint8_t>(byte);
            const UTF8Range led = charactersLedBy(lead);
            mayLeadToAscii[lead] = toAscii.contains(static_cast<UChar32>(windows1252ToUnicode(lead))) ||
                                   (led.first <= led.last && !toAscii.containsNone(led.first, led.last));
        }
    }
};

const FoldingClasses& foldingClasses() {
    static const FoldingClasses classes;
    return classes;
}

// The UTF-8 bytes of one character's full case folding into `out` (room for
// 4 * kMaxFoldedUnits bytes); their count, or -1 where ICU failed.
std::int32_t foldCharacter(UChar32 c, char* out) {
    UChar source[2] = {};
    std::int32_t sourceLength = 0;
    U16_APPEND_UNSAFE(source, sourceLength, c);
    UChar folded[kMaxFoldedUnits] = {};
    UErrorCode status = U_ZERO_ERROR;
    const std::int32_t units =
        u_strFoldCase(folded, kMaxFoldedUnits, source, sourceLength, U_FOLD_CASE_DEFAULT, &status);
    if (U_FAILURE(status) || units > kMaxFoldedUnits) {
        return -1;
    }
    std::int32_t length = 0;
    for (std::int32_t k = 0; k < units;) {
        UChar32 f = 0;
        U16_NEXT(folded, k, units, f);
        U8_APPEND_UNSAFE(out, length, f);
    }
    return length;
}

}  // namespace

std::string foldUnicodeCase(std::string_view utf8) {
    std::string folded;
    folded.reserve(utf8.size());
    icu::StringByteSink<std::string> sink(&folded);
    UErrorCode status = U_ZERO_ERROR;
    icu::CaseMap::utf8Fold(U_FOLD_CASE_DEFAULT,
                           icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())), sink, nullptr,
                           status);
    // The text is valid UTF-8, so folding cannot fail short of running out of
    // memory; the unfolded text is then the best there is.
    return U_SUCCESS(status) ? folded : std::string(utf8);
}

bool foldedTailMatches(std::string_view folded, std::string_view line, std::size_t from) {
    // From its first byte beyond ASCII on, the line is decoded and folded a
    // character at a time: a character folds the same alone as within its
    // text, so the folded line is compared as it is made and the first
    // character that differs ends the comparison, with no copy of the line.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(line.data());
    std::size_t pos = from;
    const FoldingClasses& classes = foldingClasses();
    // Where the folded text goes on with ASCII (a key's next letter), a
    // character that folds to nothing beginning with ASCII differs, in
    // whichever encoding the line turns out to be: a line that begins with
    // "¿" or "É" is passed over without looking at the rest of it.
    if (from == folded.size() || isAsciiByte(folded[from])) {
        if (!classes.mayLeadToAscii[bytes[pos]]) {
            return false;
        }
        char32_t asUtf8 = 0;
        std::size_t next = pos;
        if (!classes.toAscii.contains(static_cast<UChar32>(windows1252ToUnicode(bytes[pos]))) &&
            (!nextUtf8(line, next, asUtf8) || !classes.toAscii.contains(static_cast<UChar32>(asUtf8)))) {
            return false;
        }
    }
    const bool utf8 = isValidUtf8(line.substr(from));
    std::size_t at = from;  // the folded line so far equals folded[0, at)
    while (pos < line.size()) {
        UChar32 c = 0;
        if (char32_t decoded = 0; utf8 && nextUtf8(line, pos, decoded)) {
            c = static_cast<UChar32>(decoded);
        } else {
            c = static_cast<UChar32>(windows1252ToUnicode(bytes[pos++]));
        }
        if (c < 0x80) {
            if (at == folded.size() || asciiLower(static_cast<char>(c)) != folded[at]) {
                return false;
            }
            ++at;
            continue;
        }
        char piece[4 * kMaxFoldedUnits] = {};
        std::int32_t length = 0;
        if (classes.changes.contains(c)) {
            length = foldCharacter(c, piece);
        } else {
            U8_APPEND_UNSAFE(piece, length, c);
        }
        if (length < 0) {
            return foldUnicodeCase(decodeForDisplay(line)) == folded;  // out of memory in ICU: the whole way
        }
        if (folded.compare(at, static_cast<std::size_t>(length), piece, static_cast<std::size_t>(length)) !=
            0) {
            return false;
        }
        at += static_cast<std::size_t>(length);
    }
    return at == folded.size();
}

}  // namespace platform
