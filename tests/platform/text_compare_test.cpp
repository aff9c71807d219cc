// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/text/text_compare.h"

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
        {"UTF-8 capital sharp s and SS", "\xE1\xBA\x9E", "SS", true},
        {"UTF-8 Greek final and other small sigma", "\xCE\xBF\xCE\xB4\xCE\xBF\xCF\x82",
         "\xCE\x9F\xCE\x94\xCE\x9F\xCE\xA3", true},
        {"UTF-8 dotless small i and capital I", "\xC4\xB1", "I", false},
        {"UTF-8 dotless small i and small i", "\xC4\xB1", "i", false},
        {"UTF-8 Cherokee A, capital and small", "\xE1\x8E\xA0", "\xEA\xAD\xB0", true},
        {"UTF-8 Greek alpha with prosgegrammeni and alpha iota", "\xE1\xBE\xBC", "\xCE\xB1\xCE\xB9", true},
    };
    for (const Pair& p : pairs) {
        EXPECT_EQ(platform::equalsIgnoringCase(p.a, p.b), p.equal) << p.what;
        EXPECT_EQ(platform::equalsIgnoringCase(p.b, p.a), p.equal) << p.what << " (reversed)";
        EXPECT_EQ(platform::foldCase(p.a) == platform::foldCase(p.b), p.equal) << p.what << " (folded)";
    }
}

// The folded text itself orders the writer's keys, so every backend must
// fold to the same bytes: Unicode's full case folding, without the Turkic rule.
TEST(TextCompare, FoldsToUnicodesFullCaseFolding) {
    const struct {
        const char* what;
        std::string text;
        std::string folded;
    } cases[] = {
        {"ASCII", "KEY=Capital", "key=capital"},
        {"Windows-1252 capital E acute", "CAF\xC9", "caf\xC3\xA9"},
        {"small sharp s",
         "stra\xC3\x9F"
         "e",
         "strasse"},
        {"capital sharp s", "\xE1\xBA\x9E", "ss"},
        {"Greek sigmas, final and capital", "\xCF\x82\xCE\xA3", "\xCF\x83\xCF\x83"},
        {"capital I with dot above", "\xC4\xB0", "i\xCC\x87"},
        {"dotless small i stays", "\xC4\xB1", "\xC4\xB1"},
        {"Kelvin sign", "\xE2\x84\xAA", "k"},
        {"Cherokee folds to its capitals", "\xEA\xAD\xB0\xE1\x8F\xB8", "\xE1\x8E\xA0\xE1\x8F\xB0"},
        {"Greek iota with dialytika and tonos", "\xCE\x90", "\xCE\xB9\xCC\x88\xCC\x81"},
        {"ligature ffi", "\xEF\xAC\x83", "ffi"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::foldCase(c.text), c.folded) << c.what;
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

// A text folded once for many lines decides exactly as the comparison of
// the two texts does, also where the ASCII bytes alone cannot decide: a
// letter beyond ASCII that folds to ASCII, a line longer or shorter than the
// text, and either side in either encoding.
TEST(TextCompare, AFoldedTextMatchesALineExactlyWhenTheComparisonDoes) {
    const std::string kelvin = "\xE2\x84\xAA";  // folds to k
    const std::string longS = "\xC5\xBF";       // small long s, folds to s
    const Pair pairs[] = {
        {"ASCII, other case", "Key=Capital", "kEY=CAPITAL", true},
        {"ASCII, the line longer", "Key=A", "Key=AB", false},
        {"ASCII, the line shorter", "Key=AB", "Key=A", false},
        {"ASCII, empty line", "Key=", "", false},
        {"both empty", "", "", true},
        {"Kelvin sign in the line", "Key=k", "Key=" + kelvin, true},
        {"Kelvin sign in the text", "Key=" + kelvin + "2", "KEY=K2", true},
        {"long s after an ASCII prefix the text is short of", "Key=s", "Key=" + longS, true},
        {"long s, the line longer", "Key=s", "Key=" + longS + "x", false},
        {"UTF-8 text, Windows-1252 line", "Key=Caf\xC3\xA9", "KEY=CAF\xC9", true},
        {"Windows-1252 text, UTF-8 line",
         "Key=\xC9"
         "clair",
         "key=\xC3\xA9"
         "CLAIR",
         true},
        {"UTF-8 text, ASCII line of the same bytes' length", "Key=\xC3\xA9", "Key=ab", false},
        {"a difference before the first non-ASCII byte", "Key=x\xC3\xA9", "Key=y\xC3\xA9", false},
        {"sharp s and SS",
         "Key=stra\xC3\x9F"
         "e",
         "KEY=STRASSE", true},
        {"a line that begins beyond ASCII", "Key=A", "\xC2\xBFQu\xC3\xA9?", false},
        {"Windows-1252 sharp s and SS",
         "Key=stra\xDF"
         "e",
         "KEY=STRASSE", true},
        {"the ligature ff and FF", "Key=\xEF\xAC\x80", "KEY=FF", true},
        {"a difference after a letter beyond ASCII", "Key=\xC3\xA9x", "KEY=\xC3\x89y", false},
        {"the line runs on after a letter beyond ASCII", "Key=\xC3\xA9", "Key=\xC3\xA9x", false},
        {"a Windows-1252 line ends first", "Key=\xC3\xA9\xC3\xA9", "Key=\xC9", false},
        {"Cyrillic letters sharing a byte stay apart", "Key=\xD0\x8A", "Key=\xD0\x9A", false},
    };
    for (const Pair& p : pairs) {
        ASSERT_EQ(platform::equalsIgnoringCase(p.a, p.b), p.equal) << p.what << " (the comparison itself)";
        EXPECT_EQ(platform::FoldedText(p.a).matches(p.b), p.equal) << p.what;
        EXPECT_EQ(platform::FoldedText(p.b).matches(p.a), p.equal) << p.what << " (reversed)";
    }
}

// A text that begins beyond ASCII is passed over on its first byte where no
// character that byte can begin folds to ASCII; the letters that do fold to
// ASCII must still meet it there, whichever byte leads them and in either
// encoding, and whichever side of the comparison they are on.
TEST(TextCompare, AFirstLetterBeyondAsciiThatFoldsToAsciiIsNeverPassedOver) {
    const Pair pairs[] = {
        {"UTF-8 small sharp s",
         "\xC3\x9F"
         "e",
         "SSE", true},
        {"Windows-1252 small sharp s",
         "\xDF"
         "e",
         "sSe", true},
        {"UTF-8 capital I with dot above", "\xC4\xB0", "i\xCC\x87", true},
        {"UTF-8 small long s",
         "\xC5\xBF"
         "o",
         "SO", true},
        {"UTF-8 j with caron", "\xC7\xB0", "J\xCC\x8C", true},
        {"UTF-8 j with caron after an ASCII prefix", "Key=\xC7\xB0", "KEY=J\xCC\x8C", true},
        {"UTF-8 h with line below", "\xE1\xBA\x96", "H\xCC\xB1", true},
        {"UTF-8 Greek iota with dialytika and tonos after a letter beyond ASCII", "\xCE\xB1\xCE\x90",
         "\xCE\x91\xCE\x99\xCC\x88\xCC\x81", true},
        {"UTF-8 capital sharp s", "\xE1\xBA\x9E", "ss", true},
        {"Kelvin sign",
         "\xE2\x84\xAA"
         "ey=A",
         "key=a", true},
        {"the ligature st",
         "\xEF\xAC\x86"
         "op",
         "STOP", true},
        {"Kelvin sign and another letter", "\xE2\x84\xAA", "x", false},
        {"UTF-8 inverted question mark",
         "\xC2\xBF"
         "Qu\xC3\xA9?",
         "key=A", false},
        {"Windows-1252 inverted question mark",
         "\xBF"
         "Qu\xE9?",
         "end", false},
        {"UTF-8 E acute and e", "\xC3\xA9", "e", false},
        {"Windows-1252 E acute and e", "\xE9", "e", false},
    };
    for (const Pair& p : pairs) {
        EXPECT_EQ(platform::equalsIgnoringCase(p.a, p.b), p.equal) << p.what;
        EXPECT_EQ(platform::equalsIgnoringCase(p.b, p.a), p.equal) << p.what << " (reversed)";
        EXPECT_EQ(platform::FoldedText(p.b).matches(p.a), p.equal) << p.what << " (folded text)";
        EXPECT_EQ(platform::foldCase(p.a) == platform::foldCase(p.b), p.equal) << p.what << " (folded)";
    }
}

}  // namespace
