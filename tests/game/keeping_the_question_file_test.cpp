// SPDX-License-Identifier: GPL-3.0-or-later
// A teacher's question file is never emptied, damaged or silently left
// unsaved: through a failed set-up, a file that is no question file, and a
// save that cannot write.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "tests/game/game_fixture.h"
#include "tests/support/as_ordinary_user.h"

namespace {

namespace fs = std::filesystem;
using platform::MessageResult;
using wadeway_test::GameTest;
using wadeway_test::questionFileBytes;
using wadeway_test::quizLines;
using wadeway_test::TempFolder;

constexpr const char* kProblemText =
    " ... we have a problem: You either cancelled the file load, in which case just try again, \r\n"
    "or either of the ini file or the data (Q&A) file is missing or corrupt, in which case you\r\n"
    "may have to QUIT and check these files exist and are properly formatted (see Help).";

std::optional<std::string> contentsOf(const std::string& path) {
    if (!fs::exists(path)) {
        return std::nullopt;
    }
    return TempFolder::read(path);
}

class KeepingTheFileTest : public GameTest {
  public:
    // One play of the first key, so that the lines in memory differ from the file.
    void playOnce() {
        ASSERT_TRUE(stone(0).setCaption("K1 (1 )").ok());
        user([&] { form.RoundButton1_Click(0); });
        ASSERT_EQ(form.QuestionBox.caption(), "K1 question 1");
    }
    std::size_t problemMessagesShown() const {
        std::size_t n = 0;
        for (const auto& m : platform.messages()) {
            n += m.title == "Wadeway error handler" ? 1 : 0;
        }
        return n;
    }
};

// Another Game saves the file F; while the quizmaster picks F again, F changes
// so that it can no longer be played. The set-up fails, Cancel ends in Quit,
// and Quit must not write the last game's lines (nor none) over F.
struct ChangeMeanwhile {
    const char* name;
    // F's bytes after the change from its saved bytes; nullopt: F is removed.
    std::function<std::optional<std::string>(const std::string& saved)> change;
};

void PrintTo(const ChangeMeanwhile& c, std::ostream* os) {
    *os << c.name;
}

class FailedSecondSetUpTest : public KeepingTheFileTest,
                              public ::testing::WithParamInterface<ChangeMeanwhile> {};

TEST_P(FailedSecondSetUpTest, LeavesTheChosenFileAsItIsWhenCancelQuits) {
    const std::string quiz = writeQuiz("quiz.txt", quizLines(3));
    choose(quiz);
    start();
    ASSERT_TRUE(platform.messages().empty());
    playOnce();

    std::optional<std::string> changed;
    bool done = false;
    platform.whileOpenShown = [&](const platform::OpenDialogRequest&) {
        if (std::exchange(done, true)) {
            return;
        }
        changed = GetParam().change(TempFolder::read(quiz));
        if (changed) {
            scratch.write("quiz.txt", *changed);
        } else {
            fs::remove(quiz);
        }
    };
    choose(quiz);
    platform.answerMessage(MessageResult::Cancel);
    user([&] { form.mnuAnotherGame.click(); });

    ASSERT_EQ(problemMessagesShown(), 1u);
    EXPECT_EQ(platform.messages().back().text, kProblemText);
    EXPECT_TRUE(platform.programEnded());
    EXPECT_EQ(contentsOf(quiz), changed);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, FailedSecondSetUpTest,
    ::testing::Values(ChangeMeanwhile{"GrownPastTheLineLimit",
                                      [](const std::string& saved) -> std::optional<std::string> {
                                          std::string grown = saved;
                                          for (int i = 0; i < 32767; ++i) {
                                              grown += "more\r\n";
                                          }
                                          return grown;
                                      }},
                      ChangeMeanwhile{"FiftyTwoLabels",
                                      [](const std::string&) -> std::optional<std::string> {
                                          return questionFileBytes(quizLines(52, 1));
                                      }},
                      ChangeMeanwhile{"NotThereAnyMore", [](const std::string&) { return std::nullopt; }},
                      ChangeMeanwhile{"SavedAsUtf16",
                                      [](const std::string&) -> std::optional<std::string> {
                                          return std::string("\xFF\xFEK\0e\0y\0=\0A\0\r\0\n\0", 16);
                                      }}),
    [](const ::testing::TestParamInfo<ChangeMeanwhile>& param) { return std::string(param.param.name); });

// Files the game may be handed. One that cannot be a question file in the
// format is refused like an unreadable file; one that can be, in a game in
// which no question was shown, keeps its bytes through Quit.
TEST_F(KeepingTheFileTest, OnlyTextIsTakenAndAGameWithoutAPlayLeavesTheFileByteForByte) {
    struct Case {
        const char* what;
        std::string bytes;
        bool refused;
    };
    using namespace std::string_literals;
    const Case cases[] = {
        {"a program",
         "\x7F"
         "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0\x03\0>\0\n\0\0\0\0\0\r\n"s,
         true},
        {"UTF-16 with its mark", "\xFF\xFEK\0e\0y\0=\0A\0\r\0\n\0U\0s\0e\0=\0\x31\0\r\0\n\0"s, true},
        {"UTF-16 big-endian, without a NUL byte", "\xFE\xFF\x4E\x2D\x65\x87\x0D\x0A"s, true},
        {"UTF-16 without a mark", "K\0e\0y\0=\0A\0\r\0\n\0"s, true},
        {"UTF-32 with its mark", "\xFF\xFE\0\0K\0\0\0\r\0\0\0\n\0\0\0"s, true},
        {"UTF-32 big-endian with its mark", "\0\0\xFE\xFF\0\0\0K\0\0\0\r\0\0\0\n"s, true},
        {"a file from a Linux editor", "Key=A\nUse=1\nQ?\nA\n[EndOfFile]\n"s, false},
        {"a last line without its end", "Key=A\r\nUse=1\r\nQ?\r\nA\r\n[EndOfFile]"s, false},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBFKey=Caf\xC3\xA9\r\nUse=1\r\nQ?\r\nA\r\n"s, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::headless::HeadlessPlatform game;
        game.setProgramFolder(&folder);
        wadeway::Wadewayfm window{game, random, folder};
        std::string error;
        ASSERT_TRUE(window.CreateStones(wadeway::roundButtonStones(runtime), error)) << error;
        wadeway::Spash splash{game};
        const std::string path = scratch.write("given.txt", c.bytes).string();

        game.answerOpen({false, path});
        game.answerMessage(MessageResult::Cancel);
        user([&] { wadeway::Main(game, splash, window); });
        if (c.refused) {
            ASSERT_EQ(game.messages().size(), 1u);
            EXPECT_EQ(game.messages()[0].text, kProblemText);
            EXPECT_TRUE(game.programEnded());
        } else {
            EXPECT_TRUE(game.messages().empty());
            user([&] { window.Quitbtn.click(); });
            EXPECT_TRUE(game.programEnded());
        }
        EXPECT_EQ(TempFolder::read(path), c.bytes);
    }
}

// A save that cannot write: the file is write-protected and the game runs as
// an ordinary user, who owns it and may lift the protection meanwhile.
enum class Command { Quit, AnotherGame };

struct FailedSaveCase {
    const char* name;
    Command command;
    std::vector<MessageResult> answers;
    // The protection is lifted while the first message is up.
    bool liftedMeanwhile;
    std::size_t messages;
    bool saved;
};

void PrintTo(const FailedSaveCase& c, std::ostream* os) {
    *os << c.name;
}

class FailedSaveTest : public KeepingTheFileTest, public ::testing::WithParamInterface<FailedSaveCase> {};

TEST_P(FailedSaveTest, NamesTheFileAndWhyAndRetriesOrGoesOnWithTheOldFileWhole) {
    const FailedSaveCase& c = GetParam();
    const std::string quiz = writeQuiz("quiz.txt", quizLines(3));
    const std::string before = TempFolder::read(quiz);
    choose(quiz);
    start();
    ASSERT_TRUE(platform.messages().empty());
    playOnce();
    platform.clearRecords();

    ASSERT_EQ(::chmod(scratch.path().c_str(), 0777), 0);
    ASSERT_EQ(::chown(quiz.c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(quiz.c_str(), 0444), 0);
    for (MessageResult answer : c.answers) {
        platform.answerMessage(answer);
    }
    platform.whileMessageShown = [&](const platform::MessageBoxRequest&) {
        if (c.liftedMeanwhile && platform.messages().size() == 1) {
            EXPECT_EQ(::chmod(quiz.c_str(), 0644), 0);
        }
    };
    choose(quiz);  // Another Game's next file: the same one again
    {
        wadeway_test::AsOrdinaryUser ordinary;
        user([&] {
            if (c.command == Command::Quit) {
                form.mnuQuit.click();
            } else {
                form.mnuAnotherGame.click();
            }
        });
    }

    ASSERT_EQ(platform.messages().size(), c.messages);
    for (const auto& message : platform.messages()) {
        EXPECT_EQ(message.title, "Wadeway");
        EXPECT_EQ(message.buttons, platform::MessageButtons::RetryCancel);
        EXPECT_EQ(message.icon, platform::MessageIcon::Exclamation);
        EXPECT_NE(message.text.find(quiz), std::string::npos) << message.text;
        EXPECT_NE(message.text.find("Permission denied"), std::string::npos) << message.text;
    }
    const std::string progress = "Key=K1\r\nUse=2\r\n";
    if (c.saved) {
        EXPECT_NE(TempFolder::read(quiz).find(progress), std::string::npos);
    } else {
        EXPECT_EQ(TempFolder::read(quiz), before);
    }
    if (c.command == Command::Quit) {
        EXPECT_TRUE(platform.programEnded());
        return;
    }
    // Another Game goes on: the next game is set up from the file as it now is.
    EXPECT_FALSE(platform.programEnded());
    EXPECT_EQ(platform.openDialogs().size(), 1u);
    EXPECT_EQ(form.LoadedQuestionFile.path, quiz);
    EXPECT_EQ(form.QuestionLines[1], c.saved ? "Use=2" : "Use=1");
}

INSTANTIATE_TEST_SUITE_P(
    Answers, FailedSaveTest,
    ::testing::Values(
        FailedSaveCase{"QuitCancel", Command::Quit, {MessageResult::Cancel}, false, 1, false},
        FailedSaveCase{"QuitRetryStillFailingThenCancel",
                       Command::Quit,
                       {MessageResult::Retry, MessageResult::Cancel},
                       false,
                       2,
                       false},
        FailedSaveCase{"QuitRetryOnceLifted", Command::Quit, {MessageResult::Retry}, true, 1, true},
        FailedSaveCase{"AnotherGameCancel", Command::AnotherGame, {MessageResult::Cancel}, false, 1, false},
        FailedSaveCase{
            "AnotherGameRetryOnceLifted", Command::AnotherGame, {MessageResult::Retry}, true, 1, true}),
    [](const ::testing::TestParamInfo<FailedSaveCase>& param) { return std::string(param.param.name); });

}  // namespace
