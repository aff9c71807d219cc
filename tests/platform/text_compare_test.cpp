// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/text_compare.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Pair {
    const char* what;
    std::string a;
    std::string b;
    bool equal;
};

// Letters whose bytes fold into each other one byte at a time (as if UTF-8
// were Windows-1252) must stay apart; true capital and small pairs must meet,
// in either encoding and across the two.
TEST(TextCompare, LettersMatchTheirOtherCaseAndNothingElseInEitherEncoding) {
    const Pair pairs[] = {
        {"ASCII", "Key=Capital", "KEY=capital", true},
        {"ASCII, other letters", "abc", "abd", false},
        {"UTF-8 U acute, capital and small", "\xC3\x9A", "\xC3\xBA", true},
        {"UTF-8 U acute and E circumflex", "\xC3\x9A", "\xC3\x8A", false},
        {"UTF-8 Cyrillic NJE, capital and small", "\xD0\x8A", "\xD1\x9A", true},
        {"UTF-8 Cyrillic NJE and KA", "\xD0\x8A", "\xD0\x9A", false},
        {"UTF-8 Greek IOTA with tonos, capital and small", "\xCE\x8A", "\xCE\xAF", true},
        {"UTF-8 Greek IOTA with tonos and KAPPA", "\xCE\x8A", "\xCE\x9A", false},
        {"UTF-8 small sharp s and SS",
         "stra\xC3\x9F"
         "e",
         "STRASSE", true},
        {"Windows-1252 U acute, capital and small", "\xDA", "\xFA", true},
        {"Windows-1252 S caron, capital and small", "\x8A", "\x9A", true},
        {"Windows-1252 Y diaeresis, capital and small", "\x9F", "\xFF", true},
        {"Windows-1252 multiplication and division signs", "\xD7", "\xF7", false},
        {"Windows-1252 capital and UTF-8 small E acute", "CAF\xC9", "caf\xC3\xA9", true},
        {"Windows-1252 A tilde and the lead byte of UTF-8 E acute", "\xC3", "\xC3\xA9", false},
        {"a lone UTF-8 lead byte is a Windows-1252 letter", "\xC3", "\xE3", true},
    };
    for (const Pair& p : pairs) {
        EXPECT_EQ(platform::equalsIgnoringCase(p.a, p.b), p.equal) << p.what;
        EXPECT_EQ(platform::equalsIgnoringCase(p.b, p.a), p.equal) << p.what << " (reversed)";
        EXPECT_EQ(platform::foldCase(p.a) == platform::foldCase(p.b), p.equal) << p.what << " (folded)";
    }
}

TEST(TextCompare, APrefixIsCountedInBytesOfTheLine) {
    EXPECT_TRUE(platform::startsWithIgnoringCase("kEy=\xC3\x9A", "key="));
    EXPECT_TRUE(platform::startsWithIgnoringCase("KEY=", "key="));
    EXPECT_FALSE(platform::startsWithIgnoringCase("KEY", "key="));
    EXPECT_FALSE(platform::startsWithIgnoringCase(" Key=A", "key="));
    // The Kelvin sign folds to k, but its three bytes are not the first
    // character of the structure word: what follows "key=" is byte 5 on.
    EXPECT_FALSE(
        platform::startsWithIgnoringCase("\xE2\x84\xAA"
                                         "ey=A",
                                         "key="));
}

}  // namespace
