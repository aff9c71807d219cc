// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/text/encodings.h"

namespace {

// The one decoder decides what is UTF-8 for display, comparison and sorting
// alike: a byte sequence it takes must be well-formed, and one it refuses is
// read as Windows-1252 elsewhere.
TEST(Utf8Decoding, TakesWellFormedCharactersAndRefusesEveryIllFormedSequence) {
    struct Case {
        std::string_view bytes;
        bool valid;
        std::u32string characters;
    };
    const Case cases[] = {
        {"Caf\xC3\xA9", true, U"Caf\u00E9"},
        {"\xE2\x82\xAC\xF0\x9F\x98\x80", true, U"\u20AC\U0001F600"},
        {"caf\xE9", false, U"caf\uFFFD"},             // Windows-1252, not UTF-8
        {"\xC0\xAF", false, U"\uFFFD\uFFFD"},         // an overlong "/"
        {"\xED\xA0\x80", false, U"\uFFFD\uFFFD\uFFFD"},  // a surrogate
        {"\xF4\x90\x80\x80", false, U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
        {"ab\xE2\x82", false, U"ab\uFFFD\uFFFD"},     // cut short at the end
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::isValidUtf8(c.bytes), c.valid) << c.bytes;
        EXPECT_EQ(platform::codePointsOf(c.bytes), c.characters) << c.bytes;
    }
}

TEST(Utf8Decoding, LeavesThePlaceWhereItRefusesACharacter) {
    const std::string_view bytes = "\xC3\xA9\xC3";
    std::size_t pos = 0;
    char32_t c = 0;
    ASSERT_TRUE(platform::nextUtf8(bytes, pos, c));
    EXPECT_EQ(c, U'\u00E9');
    EXPECT_EQ(pos, 2u);
    EXPECT_FALSE(platform::nextUtf8(bytes, pos, c));
    EXPECT_EQ(pos, 2u);
}

}  // namespace
