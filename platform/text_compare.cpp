// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/text_compare.h"

#include <unicode/bytestream.h>
#include <unicode/casemap.h>
#include <unicode/stringoptions.h>
#include <unicode/stringpiece.h>
#include <unicode/utypes.h>

#include <algorithm>

#include "platform/text_file.h"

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

}  // namespace

std::string foldCase(std::string_view bytes) {
    if (isAscii(bytes)) {
        return foldAscii(bytes);
    }
    const std::string text = decodeForDisplay(bytes);
    std::string folded;
    folded.reserve(text.size());
    icu::StringByteSink<std::string> sink(&folded);
    UErrorCode status = U_ZERO_ERROR;
    icu::CaseMap::utf8Fold(U_FOLD_CASE_DEFAULT,
                           icu::StringPiece(text.data(), static_cast<int32_t>(text.size())), sink, nullptr,
                           status);
    // The decoded text is always valid UTF-8, so folding cannot fail short of
    // running out of memory; the unfolded text is then the best there is.
    return U_SUCCESS(status) ? folded : text;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (isAscii(a) && isAscii(b)) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   return asciiLower(x) == asciiLower(y);
               });
    }
    return foldCase(a) == foldCase(b);
}

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && equalsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

}  // namespace platform
