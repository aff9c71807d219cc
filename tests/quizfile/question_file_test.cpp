// SPDX-License-Identifier: GPL-3.0-or-later
#include "quizfile/question_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/bytes_read.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

namespace {

class QuestionFileReadTest : public ::testing::Test {
  protected:
    // Writes in binary mode so CR LF and lone LF bytes reach the file unchanged.
    static void writeBytes(const fs::path& p, const std::string& bytes) {
        std::ofstream(p, std::ios::binary) << bytes;
    }

    // Members are initialised in declaration order, so scratch must stay above folder, which
    // copies its path.
    wadeway_test::TempFolder scratch{"wadeway-questions"};
    fs::path folder = scratch.path();
};

// Key lines are recognised in any letter case and each one counts, but "key=" adds no label, while
// the blanks of " b " are kept.
TEST(CollectKeyLabels, CountsEveryKeyLineAndKeepsTheNonEmptyLabelsInFileOrder) {
    const auto scan = quizfile::collectKeyLabels(
        {"Key=A", "Use=1", "Q", "A", "key=", "Use=1", "Q", "A", "KEY= b ", "Use=1", "Q", "A", "[EndOfFile]"});
    ASSERT_TRUE(scan.ok);
    EXPECT_EQ(scan.keyLineCount, 3);
    EXPECT_EQ(scan.labels, (Lines{"A", " b "}));
}

// Fifty-one non-empty labels are the most the scan holds; the 52nd makes it fail.
TEST(CollectKeyLabels, HoldsAt51LabelsAndFailsPastThem) {
    Lines lines;
    for (int i = 0; i < 51; ++i) {
        lines.push_back("Key=" + std::to_string(i));
    }
    lines.push_back("Key=");  // an empty label takes no room
    EXPECT_TRUE(quizfile::collectKeyLabels(lines).ok);
    lines.push_back("Key=52nd");
    EXPECT_FALSE(quizfile::collectKeyLabels(lines).ok);
}

// A file of exactly 32767 CR LF lines loads whole; one line more fails with no lines kept rather
// than a cut-off list.
TEST_F(QuestionFileReadTest, LoadingTakesEveryLineWholeUpTo32767Lines) {
    std::string bytes;
    for (int i = 0; i < 32767; ++i) {
        bytes += "line\r\n";
    }
    writeBytes(folder / "max.txt", bytes);
    writeBytes(folder / "over.txt", bytes + "one more\r\n");

    const auto max = quizfile::loadQuestionLines(folder / "max.txt");
    ASSERT_TRUE(max.ok) << max.error;
    EXPECT_EQ(max.lines.size(), 32767u);
    const auto over = quizfile::loadQuestionLines(folder / "over.txt");
    EXPECT_FALSE(over.ok);
    EXPECT_TRUE(over.lines.empty());
    EXPECT_FALSE(quizfile::loadQuestionLines(folder / "absent.txt").ok);
}

TEST_F(QuestionFileReadTest, AFileFromALinuxEditorIsStillSplitAtItsLineFeeds) {
    const fs::path file = folder / "linux.txt";
    writeBytes(file, "Key=A\nUse=1\nQ?\nA\n[EndOfFile]\n");
    auto load = quizfile::loadQuestionLines(file);
    ASSERT_TRUE(load.ok);
    EXPECT_EQ(load.lines, (Lines{"Key=A", "Use=1", "Q?", "A", "[EndOfFile]"}));
}

// One million LF bytes make a million empty lines. The loader must stop before reading a quarter
// of them, so it cannot count the lines only after reading the whole file.
TEST_F(QuestionFileReadTest, AMillionEmptyLinesAreRefusedWithoutReadingThemAll) {
    constexpr std::size_t kLines = 1000000;
    const fs::path file = folder / "wrong.txt";
    writeBytes(file, std::string(kLines, '\n'));
    const std::uint64_t before = wadeway_test::bytesReadSoFar();
    const auto load = quizfile::loadQuestionLines(file);
    const std::uint64_t read = wadeway_test::bytesReadSoFar() - before;
    EXPECT_FALSE(load.ok);
    EXPECT_TRUE(load.lines.empty());
    EXPECT_NE(load.error.find("more than 32767 lines"), std::string::npos) << load.error;
    EXPECT_LT(read, kLines / 4) << "the load reads on past its limit";
}

}  // namespace
