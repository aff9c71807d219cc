// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <regex>
#include <string>
#include <vector>

#include "game/settings_file.h"
#include "tests/game/game_fixture.h"

namespace {

using platform::MessageResult;
using wadeway_test::GameTest;
using wadeway_test::questionFileBytes;
using wadeway_test::quizLines;
using wadeway_test::TempFolder;

class MenusTest : public GameTest {
  public:
    std::string quiz;
    void SetUp() override {
        GameTest::SetUp();
        // Every test starts from a game loaded from a three-key file with no message shown. The
        // records are cleared afterwards, so logs hold only what the test itself causes.
        quiz = writeQuiz("quiz.txt", quizLines(3));
        choose(quiz);
        start();
        ASSERT_TRUE(platform.messages().empty());
        platform.clearRecords();
    }
    // One play, so that the question file in memory differs from the one on disk.
    void playOnce() {
        // The caption names key K1, so the click shows K1's first question. The later Quit check
        // then finds K1's counter raised from Use=1 to Use=2.
        ASSERT_TRUE(stone(0).setCaption("K1 (1 )").ok());
        user([&] { form.RoundButton1_Click(0); });
        ASSERT_EQ(form.QuestionBox.caption(), "K1 question 1");
    }
};

TEST_F(MenusTest, ChangeTimerReadsTheNumberAtTheStartOfWhatWasTypedRoundingHalvesToEven) {
    struct Case {
        const char* typed;  // nullptr: Cancel, which gives an empty text
        std::int16_t seconds;
    };
    // Worked readings: "12.5" gives 12 and "13.5" gives 14 (halves go to the even number), "7 5"
    // gives 75 (blanks inside are skipped), "&H1F" gives 31 and "&O17" gives 15, "&o778" stops at
    // the 8 and gives 63, and "-0.5" rounds to 0.
    const Case cases[] = {
        {"20", 20},       {"abc", 0},    {"", 0},      {nullptr, 0}, {"12.5", 12}, {"13.5", 14},
        {"7 5", 75},      {"&H1F", 31},  {"&O17", 15}, {"1e1", 10},  {"-3", -3},   {" \t1\n2 ", 12},
        {"+4x", 4},       {"2.5e1", 25}, {"1e", 1},    {"&h", 0},    {"&Hg", 0},   {"-32768", -32768},
        {"32767", 32767}, {"0", 0},      {"1.2.3", 1}, {"15d0", 15}, {"-0.5", 0},  {"&o778", 63},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed == nullptr ? "Cancel" : c.typed);
        // 99 is planted so that each expected value, the 0 from Cancel included, shows the timer
        // was written.
        form.TimerSeconds = 99;
        platform.clearRecords();
        platform.answerInput(c.typed == nullptr ? "" : c.typed);
        user([&] { form.mnuChangeTime.click(); });
        ASSERT_EQ(platform.inputs().size(), 1u);
        EXPECT_EQ(platform.inputs()[0].prompt, "Enter a new timer value in seconds");
        EXPECT_EQ(platform.inputs()[0].title, "Wadeway - Timer");
        // The offered default stays "15" although TimerSeconds is 99, so the prompt does not take
        // its default from the current value.
        EXPECT_EQ(platform.inputs()[0].defaultText, "15");
        EXPECT_EQ(form.TimerSeconds, c.seconds);
        EXPECT_TRUE(platform.messages().empty());
    }
}

TEST_F(MenusTest, ChangeTimerRefusesANumberTheCountdownCannotHoldAndKeepsTheOldValue) {
    // Each of these falls outside the 16-bit range: "32767.5" rounds to 32768, "&H8000" is 32768,
    // not -32768, and "±1e999" overflows a double.
    for (const char* typed : {"99999", "1e9", "32767.5", "-32769", "&H8000", "1e999", "-1e999"}) {
        SCOPED_TRACE(typed);
        form.TimerSeconds = 20;
        platform.clearRecords();
        platform.answerInput(typed);
        user([&] { form.mnuChangeTime.click(); });
        EXPECT_EQ(form.TimerSeconds, 20);
        ASSERT_EQ(platform.messages().size(), 1u);
        EXPECT_NE(platform.messages()[0].text.find("-32768 to 32767"), std::string::npos);
        EXPECT_NE(platform.messages()[0].text.find("stays at 20 seconds"), std::string::npos);
        EXPECT_EQ(platform.messages()[0].title, "Wadeway - Timer");
    }
}

TEST_F(MenusTest, AChangedTimerLastsUntilAnotherGameReadsTheSettingsAgain) {
    platform.answerInput("20");
    user([&] { form.mnuChangeTime.click(); });
    ASSERT_EQ(form.TimerSeconds, 20);
    choose(quiz);
    user([&] { form.mnuAnotherGame.click(); });
    // The 15 comes back from the shipped settings file, which Another Game reads again.
    EXPECT_EQ(form.TimerSeconds, 15);
}

TEST_F(MenusTest, AlternateFlipsOnlyItsCheckMarkAndKeepsItAcrossAnotherGame) {
    user([&] { form.mnuAlternate.click(); });
    EXPECT_TRUE(form.mnuAlternate.checked());
    choose(quiz);
    user([&] { form.mnuAnotherGame.click(); });
    EXPECT_TRUE(form.mnuAlternate.checked());
    user([&] { form.mnuAlternate.click(); });
    EXPECT_FALSE(form.mnuAlternate.checked());
    EXPECT_EQ(form.mnuAlternate.caption(), "A&lternate");
}

TEST_F(MenusTest, AboutShowsFourLinesTheLastIndentedUnderTheProgramsTitleAndThenTheVersion) {
    user([&] { form.mnuAbout.click(); });
    ASSERT_EQ(platform.messages().size(), 1u);
    const auto& about = platform.messages()[0];
    EXPECT_TRUE(
        std::regex_match(about.text, std::regex("Quillmere Wadeway\r\n\r\nVersion History:\r\n    First "
                                                "issue\r\n\r\nVersion [0-9]+\\.[0-9]+\\.[0-9]+")))
        << about.text;
    EXPECT_EQ(about.title, "Wadeway");
    EXPECT_EQ(about.buttons, platform::MessageButtons::Ok);
    EXPECT_EQ(about.icon, platform::MessageIcon::None);
}

// The request carries a fixed Windows path, while resolvedFile shows that path mapped into the
// test's program folder.
TEST_F(MenusTest, HelpAsksTheViewerForTheHelpFileInTheProgramFolderOwnedByTheMainWindow) {
    scratch.write("program/Help Files/Help.chm", "compiled help");
    user([&] { form.mnuHelp.click(); });
    ASSERT_EQ(platform.helpRequests().size(), 1u);
    const auto& help = platform.helpRequests()[0];
    EXPECT_EQ(help.file, "C:\\Program Files\\Wadeway\\Help Files\\Help.chm");
    EXPECT_EQ(help.resolvedFile, (folder.root() / "Help Files" / "Help.chm").string());
    EXPECT_EQ(help.command, 0);
    EXPECT_EQ(help.data, 0);
    EXPECT_EQ(help.owner, &form);
    EXPECT_FALSE(platform.programEnded());
}

class QuitTest : public MenusTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(QuitTest, SavesTheQuestionFileAndEndsAtOnceWithoutAMessage) {
    playOnce();
    bool unloaded = false;
    // The hook records whether the window's unload handler ran; both Quit controls must end the
    // program without it.
    form.onUnload = [&](bool&) { unloaded = true; };
    if (std::string(GetParam()) == "mnuQuit") {
        user([&] { form.mnuQuit.click(); });
    } else {
        user([&] { form.Quitbtn.click(); });
    }
    EXPECT_TRUE(platform.programEnded());
    EXPECT_TRUE(platform.messages().empty());
    EXPECT_FALSE(unloaded);
    EXPECT_NE(TempFolder::read(quiz).find("Key=K1\r\nUse=2\r\n"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(MenuAndButton, QuitTest, ::testing::Values("mnuQuit", "Quitbtn"),
                         [](const ::testing::TestParamInfo<const char*>& param) {
                             return std::string(param.param);
                         });

TEST_F(MenusTest, TheCloseBoxWarnsClosesThePlayersInOrderAndSavesNothing) {
    playOnce();
    platform.clearRecords();
    // This unloads the window as its close box would, unlike the Quit controls.
    platform.unload(form);

    ASSERT_EQ(platform.messages().size(), 1u);
    const auto& warning = platform.messages()[0];
    EXPECT_EQ(warning.text,
              "Ending the program this way prevents updating the data file, please use QUIT in future");
    EXPECT_EQ(warning.title, "Wadeway");
    EXPECT_EQ(warning.buttons, platform::MessageButtons::Ok);
    EXPECT_EQ(warning.icon, platform::MessageIcon::None);

    // The handler closes the ten players in order; the window's own unload
    // then closes them once more, which is harmless.
    auto closes = toTheTenPlayers("Close");
    // The copy is needed because inserting a vector's own range into itself is undefined, since
    // the insert may reallocate and invalidate those iterators.
    const auto again = closes;
    closes.insert(closes.end(), again.begin(), again.end());
    EXPECT_EQ(allPlayersLog(), closes);
    EXPECT_FALSE(form.loaded());
    // The file must still hold its original bytes; the play's raised counter must not be written.
    EXPECT_EQ(TempFolder::read(quiz), questionFileBytes(quizLines(3)));
}

TEST(NumberAtStart, TheFilesPlainNumbersTakeNoSignExponentOrInnerBlanks) {
    using wadeway::NumberSyntax;
    struct Case {
        const char* text;
        double plain;
        double typed;
    };
    // Plain skips a leading space (" 2.25x" gives 2.25) but not a newline, a sign, blanks inside,
    // an exponent or &H, and it stops there. Typed reads all of these, so "1 2" gives 12, "1e2"
    // gives 100 and "&H10" gives 16.
    const Case cases[] = {
        {"-5", 0, -5},   {"1 2", 1, 12}, {"1e2", 1, 100},
        {"&H10", 0, 16}, {"\n3", 0, 3},  {" 2.25x", 2.25, 2.25},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(wadeway::numberAtStart(c.text, NumberSyntax::Plain), c.plain) << c.text;
        EXPECT_EQ(wadeway::numberAtStart(c.text, NumberSyntax::Typed), c.typed) << c.text;
    }
}

}  // namespace
