// SPDX-License-Identifier: GPL-3.0-or-later
// What assistive technology hears of the board through a game: each stone's
// state, whose turn the lamp shows, the seconds left; and the option that
// puts the winning team's letter on won stones.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/accessibility.h"
#include "tests/game/game_fixture.h"

namespace {

using platform::describeAccessibly;
using wadeway_test::TempFolder;

class SpokenBoardTest : public wadeway_test::GameTest {
  public:
    void SetUp() override {
        GameTest::SetUp();
        choose(scratch
                   .write("Short Quiz.txt", TempFolder::read(std::filesystem::path(WADEWAY_SOURCE_DIR) /
                                                             "data" / "Short Quiz.txt"))
                   .string());
        start();
    }
    void click(int index) {
        const platform::TwipsRect box = stone(index).label().box();
        stone(index).clickAt(box.left + box.width / 2, box.top + box.height / 2);
    }
    std::string stateOf(int index) { return describeAccessibly(stone(index)).description; }
    std::string lamp() { return describeAccessibly(form.Lamp1).name; }
    std::string teamToPlay() { return form.TeamAToPlay.isTrue() ? "Team A to play" : "Team B to play"; }
    std::string wonByPlaying() { return form.TeamAToPlay.isTrue() ? "Won by Team A" : "Won by Team B"; }
    // The letter of the side to play.
    std::string letter() { return form.TeamAToPlay.isTrue() ? "A" : "B"; }
};

TEST_F(SpokenBoardTest, AStoneSaysWhetherItIsStillToPlaySelectedOrWonAndByWhichTeam) {
    for (int i = 0; i < 23; ++i) {
        EXPECT_EQ(stateOf(i), "Still to play") << i;
        const platform::AccessibleInfo info = describeAccessibly(stone(i));
        EXPECT_EQ(info.role, platform::AccessibleRole::Button);
        EXPECT_EQ(info.name, stone(i).caption()) << "a stone is named by its caption";
        EXPECT_TRUE(info.disabled) << "the board is locked until Start";
    }

    form.btnStart.click();
    EXPECT_EQ(stateOf(11), "Selected");
    EXPECT_TRUE(describeAccessibly(stone(11)).selected);
    EXPECT_EQ(stateOf(0), "Still to play");
    const std::string winner = wonByPlaying();
    form.btnAnswer.click();
    form.btnRight.click();
    EXPECT_EQ(stateOf(11), winner);
    EXPECT_FALSE(describeAccessibly(stone(11)).selected);
    EXPECT_TRUE(describeAccessibly(stone(11)).disabled) << "a won stone is out of play";
    EXPECT_FALSE(describeAccessibly(stone(0)).disabled) << "open stones take clicks between plays";

    // Wrong leaves the stone open; the next side wins another.
    click(0);
    EXPECT_EQ(stateOf(0), "Selected");
    form.btnAnswer.click();
    form.btnWrong.click();
    EXPECT_EQ(stateOf(0), "Still to play");
    EXPECT_FALSE(describeAccessibly(stone(0)).selected);
    const std::string other = wonByPlaying();
    ASSERT_NE(other, winner);
    click(0);
    form.btnAnswer.click();
    form.btnRight.click();
    EXPECT_EQ(stateOf(0), other);
    EXPECT_EQ(stateOf(11), winner);

    // A time-up opens the stone again for the other side.
    click(5);
    platform.advance(15000);
    EXPECT_EQ(stateOf(5), "Still to play");

    // Another Game clears every stone.
    choose((scratch / "Short Quiz.txt").string());
    form.mnuAnotherGame.click();
    for (int i = 0; i < 23; ++i) {
        EXPECT_EQ(stateOf(i), "Still to play") << i;
    }
}

TEST_F(SpokenBoardTest, TheLampSaysWhoseTurnItIsAndTheAnswerPanelTheSecondsLeft) {
    EXPECT_EQ(lamp(), teamToPlay());
    EXPECT_EQ(describeAccessibly(form.Lamp1).role, platform::AccessibleRole::Status);
    EXPECT_TRUE(describeAccessibly(form.Lamp1).live);
    form.btnStart.click();
    EXPECT_EQ(lamp(), teamToPlay()) << "after the draw";
    EXPECT_TRUE(describeAccessibly(form.QuestionBox).live);
    EXPECT_EQ(describeAccessibly(form.QuestionBox).name, form.CurrentQuestion);

    platform.advance(2000);
    EXPECT_EQ(form.AnswerBox.caption(), "13");
    EXPECT_EQ(describeAccessibly(form.AnswerBox).name, "13 seconds left");
    EXPECT_FALSE(describeAccessibly(form.AnswerBox).live)
        << "it changes every second: the turn flow says what of it is heard";
    form.btnAnswer.click();
    EXPECT_EQ(describeAccessibly(form.AnswerBox).name, form.CurrentAnswer) << "the answer, once shown";
    form.btnWrong.click();
    EXPECT_EQ(lamp(), teamToPlay()) << "a wrong answer passes the turn, and the lamp says so";

    click(3);
    platform.advance(15000);
    EXPECT_EQ(describeAccessibly(form.AnswerBox).name, "0 seconds left");
    EXPECT_EQ(lamp(), teamToPlay()) << "a time-up passes the turn";
}

TEST_F(SpokenBoardTest, TheTeamLettersOptionMarksWonStonesOnlyWhileItIsOnAndCarriesOver) {
    EXPECT_FALSE(form.mnuTeamLetters.checked()) << "off at first: the board looks as designed";
    form.btnStart.click();
    const std::string first = letter();
    form.btnAnswer.click();
    form.btnRight.click();
    EXPECT_EQ(stone(11).badge(), "") << "no letter while the option is off";

    form.mnuTeamLetters.click();
    EXPECT_TRUE(form.mnuTeamLetters.checked());
    EXPECT_EQ(stone(11).badge(), first) << "stones won before the option was switched on get it too";
    for (int i = 0; i < 23; ++i) {
        if (i != 11) {
            EXPECT_EQ(stone(i).badge(), "") << "open stone " << i;
        }
    }
    // The other side wins stone 2 after a wrong answer passed the turn.
    click(1);
    form.btnAnswer.click();
    form.btnWrong.click();
    const std::string second = letter();
    ASSERT_NE(second, first);
    const std::string caption = stone(2).caption();
    click(2);
    form.btnAnswer.click();
    form.btnRight.click();
    EXPECT_EQ(stone(2).badge(), second);
    EXPECT_EQ(stone(2).caption(), caption) << "the caption, from which the key is read, is left alone";

    // The letters go with the won stones at Another Game; the option stays.
    choose((scratch / "Short Quiz.txt").string());
    form.mnuAnotherGame.click();
    EXPECT_TRUE(form.mnuTeamLetters.checked());
    EXPECT_EQ(stone(11).badge(), "");
    EXPECT_EQ(stone(2).badge(), "");

    form.mnuTeamLetters.click();
    EXPECT_FALSE(form.mnuTeamLetters.checked());
}

// The control that has the focus is hidden or disabled by the game: the
// focus goes to where the play goes on, never along the tab order to Quit,
// which a second key press would then end the game with.
TEST_F(SpokenBoardTest, TheFocusOfAControlTheGameHidesOrDisablesGoesToThePlaysNextStep) {
    struct Case {
        const char* what;
        std::function<platform::Control*()> focusAfterSetUp;  // plays up to the step, returns the focused control
        std::function<void()> act;
        std::function<platform::Control*()> lands;  // null: rests on the window
    };
    auto firstOpenStone = [this]() -> platform::Control* {
        for (int i = 0; i < 23; ++i) {
            if (!stone(i).selected()) {
                return &stone(i);
            }
        }
        return nullptr;
    };
    const Case cases[] = {
        {"Start, once its draw has asked the question", [this] { return &form.btnStart; },
         [this] { form.btnStart.click(); }, [this] { return &form.btnAnswer; }},
        {"Get Answer disables Pause timer",
         [this] {
             click(3);
             return &form.btnPauseTimer;
         },
         [this] { form.btnAnswer.click(); }, [this] { return &form.btnRight; }},
        {"a time-up disables Pause timer",
         [this] {
             click(3);
             return &form.btnPauseTimer;
         },
         [this] { platform.advance(15000); }, firstOpenStone},
        {"Right hides Get Answer",
         [this] {
             click(0);
             form.btnAnswer.click();
             return &form.btnAnswer;
         },
         [this] { form.btnRight.click(); }, firstOpenStone},
        {"Wrong hides Right",
         [this] {
             click(0);
             form.btnAnswer.click();
             return &form.btnRight;
         },
         [this] { form.btnWrong.click(); }, firstOpenStone},
        {"a stone chosen locks itself", [this] { return &stone(4); }, [this] { click(4); },
         [this] { return &form.btnAnswer; }},
        {"an outcome locks the board and itself", [this] { return &form.btnAWins; },
         [this] { form.btnAWins.click(); }, [] { return nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh game, with the board open between plays unless the case
        // starts before Start.
        choose((scratch / "Short Quiz.txt").string());
        form.mnuAnotherGame.click();
        if (std::string(c.what).rfind("Start", 0) != 0) {
            form.btnStart.click();
            form.btnAnswer.click();
            form.btnWrong.click();
        }
        platform::Control* focused = c.focusAfterSetUp();
        form.setFocusedControl(focused);
        ASSERT_TRUE(focused->effectivelyUsable());
        std::vector<const platform::Control*> seen;
        // Watch the focus while the step runs (the draw, the verdict's pause).
        for (int t = 100; t < 16000; t += 100) {
            platform.at(platform.now() + t, [&] { seen.push_back(form.focusedControl()); });
        }
        c.act();
        platform.advance(16000);
        EXPECT_EQ(form.focusedControl(), c.lands());
        EXPECT_EQ(std::count(seen.begin(), seen.end(), &form.Quitbtn), 0) << "the focus passed Quit";
    }
}

// The board's status says how many stones each team holds.
TEST_F(SpokenBoardTest, TheLampTellsHowManyStonesEachTeamHolds) {
    EXPECT_EQ(describeAccessibly(form.Lamp1).description, "Team A holds 0 stones, Team B holds 0");
    form.btnStart.click();
    const bool teamA = form.TeamAToPlay.isTrue();
    form.btnAnswer.click();
    form.btnRight.click();
    EXPECT_EQ(describeAccessibly(form.Lamp1).description,
              teamA ? "Team A holds 1 stones, Team B holds 0" : "Team A holds 0 stones, Team B holds 1");
    choose((scratch / "Short Quiz.txt").string());
    form.mnuAnotherGame.click();
    EXPECT_EQ(describeAccessibly(form.Lamp1).description, "Team A holds 0 stones, Team B holds 0");
}

// What the countdown says aloud: the seconds left at 10 and 5 and the time-up,
// not every second.
TEST_F(SpokenBoardTest, TheCountdownIsHeardAtTenAndFiveSecondsAndAtTimeUpOnly) {
    struct Heard final : platform::ControlPeer {
        platform::Control* control = nullptr;
        std::uint32_t seen = 0;
        std::vector<std::string> said;
        void controlChanged() override {
            if (control->announcementCount() != seen) {
                seen = control->announcementCount();
                said.push_back(control->announcement());
            }
        }
    } heard;
    heard.control = &form.AnswerBox;
    form.btnStart.click();
    form.btnAnswer.click();
    form.btnWrong.click();
    heard.seen = form.AnswerBox.announcementCount();
    form.AnswerBox.attachPeer(&heard);
    click(3);
    platform.advance(15000);
    form.AnswerBox.attachPeer(nullptr);
    EXPECT_EQ(heard.said, (std::vector<std::string>{"10 seconds left", "5 seconds left", "Time is up"}));
}

}  // namespace
