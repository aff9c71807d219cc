// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "tests/support/under_node.h"
#include "writer/question_writer.h"

namespace quizscribe {
namespace {

TEST(KeyOrder, IgnoresLetterCaseAndPutsTheEmptyKeyFirst) {
    // The empty key sorts before a space. Keys differing only in letter case are equal: neither is
    // less than the other.
    const KeyOrder order{std::locale::classic()};
    EXPECT_TRUE(order.less("", " "));
    EXPECT_TRUE(order.less("apple", "Banana"));
    EXPECT_TRUE(order.less("Banana", "cherry"));
    EXPECT_FALSE(order.less("ABC", "abc"));
    EXPECT_FALSE(order.less("abc", "ABC"));
}

TEST(KeyOrder, ComparesDecodedTextSoBothEncodingsOfAKeyAreEqual) {
    std::locale utf8;
    try {
        // Constructing a locale by an unknown name throws runtime_error, which turns into a skip.
        utf8 = std::locale("C.UTF-8");
    } catch (const std::runtime_error&) {
        GTEST_SKIP() << "no C.UTF-8 locale on this machine";
    }
    const KeyOrder order{utf8};
    // "CAFÉ" in Windows-1252 and "café" in UTF-8.
    EXPECT_EQ(order.sortKey("CAF\xC9"), order.sortKey("caf\xC3\xA9"));
    // An accented letter is not folded to its plain letter.
    EXPECT_NE(order.sortKey("caf\xE9"), order.sortKey("cafe"));
}

TEST(KeyOrder, FallsBackToTheClassicLocaleWhenTheEnvironmentNamesAnUnknownOne) {
    if (wadeway_test::kUnderNode) {
        GTEST_SKIP() << "the C library of the build for node takes any locale name as its one locale, "
                        "which collates as the classic one: there is no unknown name to fall back from";
    }
    const char* old = std::getenv("LC_ALL");
    // The value is copied before setenv, because setenv may change the storage that getenv's
    // pointer refers to.
    const std::string saved = old != nullptr ? old : "";
    ::setenv("LC_ALL", "xx_NOWHERE.bogus", 1);
    // The variable is restored before the assertion, so a failing check does not leave the unknown
    // name in place for later tests.
    const std::locale chosen = KeyOrder::userLocale();
    if (old != nullptr) {
        ::setenv("LC_ALL", saved.c_str(), 1);
    } else {
        ::unsetenv("LC_ALL");
    }
    EXPECT_EQ(chosen.name(), std::locale::classic().name());
}

// The stable neighbour-exchange sort that the order must equal: passes that
// swap two neighbours only when the first key is strictly greater.
void exchangeSort(std::vector<std::string>& keys, std::vector<std::string>& tags, const KeyOrder& order) {
    // Swapping only on a strict less keeps equal keys in their typed order. Since no key is less
    // than "", slot 0 never moves. One pass per element is always enough for the list to settle.
    for (std::size_t pass = 0; pass < keys.size(); ++pass) {
        for (std::size_t j = 0; j + 1 < keys.size(); ++j) {
            if (order.less(keys[j + 1], keys[j])) {
                std::swap(keys[j], keys[j + 1]);
                std::swap(tags[j], tags[j + 1]);
            }
        }
    }
}

TEST(SortEntries, GivesExactlyTheOrderOfAStableNeighbourExchangeSort) {
    const KeyOrder order{std::locale::classic()};
    const std::vector<std::string> alphabet = {"",   "a",  "A",   "b",  "B", "ab",
                                               "Ab", "aB", "b a", "10", "9", "_"};
    // A fixed seed makes every run draw the same 50 lists of 41 keys.
    std::mt19937 random(20240611);
    for (int round = 0; round < 50; ++round) {
        std::vector<std::string> keys{""};
        std::vector<std::string> tags{"slot 0"};
        for (int i = 0; i < 40; ++i) {
            keys.push_back(alphabet[random() % alphabet.size()]);
            tags.push_back("entry " + std::to_string(i));
        }
        auto expectedKeys = keys;
        auto expectedTags = tags;
        exchangeSort(expectedKeys, expectedTags, order);
        // Questions and answers both start as the tags, so the check can confirm that they move
        // with their key.
        auto questions = tags;
        auto answers = tags;

        sortEntries(keys, questions, answers, order);

        ASSERT_EQ(keys, expectedKeys);
        ASSERT_EQ(questions, expectedTags);
        ASSERT_EQ(answers, expectedTags);
        // Slot 0, never filled, keeps its place.
        ASSERT_EQ(questions[0], "slot 0");
    }
}

}  // namespace
}  // namespace quizscribe
