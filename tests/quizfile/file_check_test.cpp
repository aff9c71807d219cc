// SPDX-License-Identifier: GPL-3.0-or-later
#include "quizfile/file_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files/line_reading.h"
#include "platform/text/translation.h"

namespace quizfile {
namespace {

namespace fs = std::filesystem;

// Builds one key block: the key line, the usage line, then a question line and an answer line per
// pair, so it takes 2 + 2 × pairs lines. For example, group("A", 1) is "Key=A", "Use=1", "A
// question 1", "answer 1", which is why the cases below count four lines per one-pair group.
std::vector<std::string> group(const std::string& key, int pairs, const std::string& usage = "Use=1") {
    std::vector<std::string> lines = {"Key=" + key, usage};
    for (int i = 1; i <= pairs; ++i) {
        lines.push_back(key + " question " + std::to_string(i));
        lines.push_back("answer " + std::to_string(i));
    }
    return lines;
}

// Takes the left vector by value and appends to that copy, so both operands stay as they were and
// groups can be chained with kEnd in one expression.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The two closing lines of a well-formed file; appended last, they leave no line after the end
// line.
const std::vector<std::string> kEnd = {"[EndOfFile]", "(Please do not delete the line above [EndOfFile])"};

// True when any text holds part anywhere in it, a looser test than the prefix match used for the
// malformed cases.
bool mentions(const std::vector<std::string>& texts, const std::string& part) {
    return std::any_of(texts.begin(), texts.end(),
                       [&](const std::string& t) { return t.find(part) != std::string::npos; });
}

// Puts every text on its own line for the failure output of an expectation.
std::string joined(const std::vector<std::string>& texts) {
    std::string out;
    for (const auto& t : texts) {
        out += t + "\n";
    }
    return out;
}

struct MalformedCase {
    const char* name;
    std::vector<std::string> lines;
    // Each must begin one of the problems found.
    std::vector<std::string> problems;
};

// Found by argument-dependent lookup, so gtest prints only the case name instead of dumping the
// lines when a case fails.
void PrintTo(const MalformedCase& c, std::ostream* os) {
    *os << c.name;
}

class MalformedQuestionFile : public ::testing::TestWithParam<MalformedCase> {};

// Two checks together: the counts must match, so no extra problem slips in, and rfind(expected, 0)
// == 0 holds only when expected sits at position 0 of some problem, letting a case give just the
// start of a longer message.
TEST_P(MalformedQuestionFile, ReportsEachProblemAtItsLine) {
    const MalformedCase& c = GetParam();
    const FileCheck check = checkQuestionLines(c.lines);
    EXPECT_EQ(check.problems.size(), c.problems.size()) << joined(check.problems);
    for (const std::string& expected : c.problems) {
        EXPECT_TRUE(std::any_of(check.problems.begin(), check.problems.end(),
                                [&](const std::string& p) { return p.rfind(expected, 0) == 0; }))
            << "no problem begins with: " << expected << "\n"
            << joined(check.problems);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Check, MalformedQuestionFile,
    ::testing::Values(
        MalformedCase{"usage_line_missing",
                      std::vector<std::string>{"Key=A", "Q", "R"} + kEnd,
                      {"Line 2: the usage line \"Use=1\" is missing"}},
        MalformedCase{"usage_without_number",
                      group("A", 2, "Use=x") + kEnd,
                      {"Line 2: the usage line \"Use=x\" has no number"}},
        MalformedCase{
            "usage_zero", group("A", 2, "Use=0") + kEnd, {"Line 2: the usage line \"Use=0\" is beyond"}},
        MalformedCase{"usage_beyond_the_questions",
                      group("A", 2, "Use=3") + kEnd,
                      {"Line 2: the usage line \"Use=3\" is beyond the key's 2 questions"}},
        MalformedCase{"question_without_answer",
                      group("A", 1) + std::vector<std::string>{"Lonely question"} + group("B", 1) + kEnd,
                      {"Line 5: the question \"Lonely question\" of key \"A\" has no answer"}},
        MalformedCase{"empty_answer",
                      std::vector<std::string>{"Key=A", "Use=1", "Q", ""} + kEnd,
                      {"Line 4: the answer to the question on line 3 is empty"}},
        MalformedCase{"key_without_questions",
                      std::vector<std::string>{"Key=A", "Use=1"} + group("B", 1) + kEnd,
                      {"Line 1: key \"A\" has no questions"}},
        MalformedCase{"keys_differ_only_in_case",
                      group("Paris", 1) + group("PARIS", 1) + kEnd,
                      {"Line 5: key \"PARIS\" differs only in letter case from key \"Paris\" on line 1"}},
        MalformedCase{"key_repeated",
                      group("A", 1) + group("A", 1) + kEnd,
                      {"Line 5: key \"A\" repeats the key on line 1"}},
        MalformedCase{"key_with_bracket",
                      group("Rome (Italy)", 1) + kEnd,
                      {"Line 1: key \"Rome (Italy)\" holds \"(\""}},
        MalformedCase{
            "key_without_label", group("", 1) + group("B", 1) + kEnd, {"Line 1: a key line without a label"}},
        MalformedCase{"end_line_missing", group("A", 1), {"The end line \"[EndOfFile]\" is missing"}},
        MalformedCase{"lines_after_the_trailer",
                      group("A", 1) + kEnd + std::vector<std::string>{"", "stray note"},
                      {"Line 8: 1 line comes after the end line"}},
        MalformedCase{"text_before_the_first_key",
                      std::vector<std::string>{"My quiz"} + group("A", 1) + kEnd,
                      {"Line 1: this line comes before the first key line"}},
        MalformedCase{"no_keys_at_all", kEnd, {"The file has no key with a label"}}));

// Reads the quiz shipped in the source tree's data folder; a clean check still reports "No
// problems found", and its summary tells how keys are laid on the numbered stones.
TEST(QuestionFileCheck, ShortQuizIsReadyAndItsStonesAreDescribed) {
    const auto path = fs::path(WADEWAY_SOURCE_DIR) / "data" / "Short Quiz.txt";
    const FileCheck check = checkFile(path);
    EXPECT_TRUE(check.clean()) << joined(check.report());
    EXPECT_TRUE(mentions(check.report(), "No problems found")) << joined(check.report());
    EXPECT_TRUE(mentions(check.summary, "so keys repeat")) << joined(check.summary);
    EXPECT_TRUE(mentions(check.summary, "Each stone shows its number 1 to 23")) << joined(check.summary);
}

// Five one-pair keys share 23 stones as 5 + 5 + 5 + 4 + 4, the larger shares going to the keys
// earliest in the file.
TEST(QuestionFileCheck, FiveKeysGoOnStonesInFileOrderFiveFiveFiveFourFour) {
    std::vector<std::string> lines;
    for (const char* key : {"A", "B", "C", "D", "E"}) {
        lines = lines + group(key, 1);
    }
    const FileCheck check = checkQuestionLines(lines + kEnd);
    EXPECT_TRUE(check.clean()) << joined(check.problems);
    EXPECT_TRUE(mentions(check.summary, "\"A\" on 5, \"B\" on 5, \"C\" on 5, \"D\" on 4, \"E\" on 4"))
        << joined(check.summary);
}

TEST(QuestionFileCheck, KeysBeyondTheTwentyThirdAreNeverPlayedAndStonesAreNotNumbered) {
    std::vector<std::string> lines;
    for (int k = 1; k <= 25; ++k) {
        lines = lines + group("K" + std::to_string(k), 1);
    }
    const FileCheck check = checkQuestionLines(lines + kEnd);
    ASSERT_EQ(check.problems.size(), 2u) << joined(check.problems);
    EXPECT_EQ(check.problems[0].rfind("Line 93: key \"K24\" is key number 24", 0), 0u) << check.problems[0];
    EXPECT_EQ(check.problems[1].rfind("Line 97: key \"K25\"", 0), 0u) << check.problems[1];
    EXPECT_TRUE(mentions(check.summary, "without numbers")) << joined(check.summary);
}

// Fifty-two labels are one past the 51 that collectKeyLabels takes, and 32768 lines are one past
// 32767; each is refused.
TEST(QuestionFileCheck, MoreLabelsOrLinesThanTheGameHoldsAreRefused) {
    std::vector<std::string> lines;
    for (int k = 1; k <= 52; ++k) {
        lines = lines + group("K" + std::to_string(k), 1);
    }
    EXPECT_TRUE(mentions(checkQuestionLines(lines + kEnd).problems, "the game refuses it"));

    const std::vector<std::string> huge(32768, "Q");
    EXPECT_TRUE(mentions(checkQuestionLines(huge).problems, "at most 32767"));
}

// An unreadable path comes back as a problem in the check rather than as an error out of
// checkFile.
TEST(QuestionFileCheck, AFileThatCannotBeReadIsAProblem) {
    const FileCheck check = checkFile("/nonexistent/quiz.txt");
    EXPECT_FALSE(check.clean());
    EXPECT_TRUE(mentions(check.problems, "cannot load the file"));
}

// The settings template in the data folder must pass, and its summary counts 25 items.
TEST(SettingsFileCheck, TheShippedTemplateIsReady) {
    const FileCheck check = checkFile(fs::path(WADEWAY_SOURCE_DIR) / "data" / "wadeway.ini");
    EXPECT_TRUE(check.clean()) << joined(check.report());
    EXPECT_TRUE(mentions(check.summary, "25 items"));
}

TEST(SettingsFileCheck, ReportsWhatTheGameWouldStumbleOver) {
    const auto read = platform::readTextLines(fs::path(WADEWAY_SOURCE_DIR) / "data" / "wadeway.ini");
    ASSERT_TRUE(read.ok);
    const std::vector<std::string> good = read.lines;

    // Copies the good lines on each call, so one bad line never leaks into the next check; item is
    // 1-based and names the line replaced.
    auto with = [&](std::size_t item, const std::string& text) {
        std::vector<std::string> lines = good;
        lines[item - 1] = text;
        return checkSettingsLines(lines);
    };
    // The blank after "Red" makes the colour word unknown, since convertColor accepts no blanks
    // around the word.
    EXPECT_TRUE(mentions(with(5, "TeamA=Red ").problems, "Line 5: the Team A colour"));
    EXPECT_TRUE(mentions(with(10, "Timer=xx").problems, "Line 10: the time"));
    EXPECT_TRUE(mentions(with(25, "[endoffile]").problems, "Line 25: the last item"));
    EXPECT_TRUE(mentions(with(13, "Short").problems, "Line 13: item 13 \"Short\" is too short"));

    const FileCheck split = with(14, "Clap, clap");
    EXPECT_TRUE(mentions(split.problems, "Line 14: a comma outside double quotes"));
    EXPECT_TRUE(mentions(split.problems, "26 items instead of 25"));
}

}  // namespace
}  // namespace quizfile

namespace quizfile {
namespace {

// The report sorts its problems by the line number it wrote in front of
// them, in whatever language it wrote them.
TEST(FileCheckInAnotherLanguage, ProblemsComeInTheOrderOfTheirLinesAndThoseWithoutALineLast) {
    // Loads the German catalogue from the built locale tree beside the binaries; the test stops
    // with the loader's error text if it cannot.
    std::string error;
    auto german = platform::Catalogue::load(std::filesystem::path(WADEWAY_BIN_DIR) / ".." / "share" /
                                                "locale" / "de" / "LC_MESSAGES" / "wadeway.mo",
                                            error);
    ASSERT_TRUE(german) << error;
    // The missing usage line (line 2) is found after the question without
    // an answer (line 4); the missing end line has no line.
    const std::vector<std::string> lines = {"Key=A", "Q", "R", "Lonely question"};
    // The same lines are checked in English and in German; the order of the problems must not
    // depend on the language of their texts.
    for (const bool translated : {false, true}) {
        SCOPED_TRACE(translated ? "German" : "English");
        // With no catalogue the texts stay English, as the "Line " prefix below expects; the
        // catalogue lives only for this pass of the loop.
        const platform::ScopedCatalogue language(translated ? german : std::nullopt);
        const FileCheck check = checkQuestionLines(lines);
        ASSERT_EQ(check.problems.size(), 3u) << joined(check.problems);
        // The word for "Line", with its blank, prefixes every problem that has a line number.
        const std::string line = translated ? "Zeile " : "Line ";
        EXPECT_EQ(check.problems[0].rfind(line + "2: ", 0), 0u) << joined(check.problems);
        EXPECT_EQ(check.problems[1].rfind(line + "4: ", 0), 0u) << joined(check.problems);
        // The missing end line has no line number, so it sorts after every problem that has one.
        EXPECT_EQ(check.problems[2].find(line), std::string::npos) << joined(check.problems);
        EXPECT_TRUE(mentions(check.problems, "[EndOfFile]"));
        // The report's last entry is the last problem indented by two spaces.
        EXPECT_EQ(check.report().back(), "  " + check.problems[2]);
    }
}

}  // namespace
}  // namespace quizfile
