// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/game/play_fixture.h"

namespace {

using platform::kFalse;
using platform::kTrue;
using wadeway_test::kOpen;
using wadeway_test::kTeamA;
using wadeway_test::kTeamB;

// The fixture provides form, platform, random, choose, stone, lamp and the board helpers used
// below.
class TurnFlowTest : public wadeway_test::PlayFixture {};

// The Board value picks which fixture check to use, boardLocked() or boardUnlocked().
enum class Board { Locked, Unlocked };

// What the quizmaster sees in one state of a play.
struct Seen {
    // These are the visibility flags of Start, Get Answer, Right and Wrong, in that order.
    bool start, answer, right, wrong;
    bool pauseEnabled;
    const char* pauseCaption;  // null: whatever it was
    bool countdown;
    Board board;
};

// The event is applied to the fixture left by the previous transition, so the table only makes
// sense in order. The to string serves as the trace.
struct Transition {
    const char* to;
    std::function<void(TurnFlowTest&)> event;
    Seen seen;
    // This flag also decides which colour the lamp must show.
    bool teamAToPlay;
};

// The pause caption starts as "Pause timer". Once a Restart has been clicked it reads "Pause
// Timer", so the table carries both spellings. A time-up leaves the board unlocked while a verdict
// is pending. A verdict shown in time keeps it locked until Right or Wrong.
TEST_F(TurnFlowTest, EveryTransitionOfAPlayShowsTheButtonsTimerAndLockOfItsState) {
    const std::vector<Transition> transitions = {
        {"Ready",
         [](TurnFlowTest&) {},
         {true, false, false, false, false, "Pause timer", false, Board::Locked},
         false},
        {"Question running on the centre stone after the draw",
         [](TurnFlowTest& t) {
             t.form.btnStart.click();
             t.choose(11);
         },
         {false, true, false, false, true, "Pause timer", true, Board::Locked},
         true},
        {"Question paused",
         [](TurnFlowTest& t) { t.form.btnPauseTimer.click(); },
         {false, true, false, false, true, "Restart", false, Board::Locked},
         true},
        {"Question running again",
         [](TurnFlowTest& t) { t.form.btnPauseTimer.click(); },
         {false, true, false, false, true, "Pause Timer", true, Board::Locked},
         true},
        {"Time up (turn passes)",
         [](TurnFlowTest& t) { t.platform.advance(15000); },
         {false, true, false, false, false, "Pause Timer", false, Board::Unlocked},
         false},
        {"Answer shown after a time-up",
         [](TurnFlowTest& t) { t.form.btnAnswer.click(); },
         {false, true, true, true, false, "Pause Timer", false, Board::Unlocked},
         false},
        {"Judged right",
         [](TurnFlowTest& t) { t.form.btnRight.click(); },
         {false, false, true, false, false, "Pause Timer", false, Board::Unlocked},
         false},
        {"Question running on another stone",
         [](TurnFlowTest& t) { t.choose(7); },
         {false, true, false, false, true, "Pause Timer", true, Board::Locked},
         false},
        {"Answer shown in time",
         [](TurnFlowTest& t) { t.form.btnAnswer.click(); },
         {false, true, true, true, false, "Pause Timer", false, Board::Locked},
         false},
        {"Judged wrong (turn passes)",
         [](TurnFlowTest& t) { t.form.btnWrong.click(); },
         {false, false, false, true, false, "Pause Timer", false, Board::Unlocked},
         true},
        {"Paused question answered",
         [](TurnFlowTest& t) {
             t.choose(9);
             t.form.btnPauseTimer.click();
             t.form.btnAnswer.click();
         },
         {false, true, true, true, false, "Pause Timer", false, Board::Locked},
         true},
    };

    // From Team B's turn, the fifteen flips of the draw give Team A the first play.
    random.push(0.0);
    // Team B is set to play, and the lamp is set to match, because every row checks the lamp. With
    // a draw of 0.0 the fifteen flips end on Team A.
    form.TeamAToPlay = kFalse;
    form.Lamp1.setFillColor(kTeamB);
    for (const Transition& tr : transitions) {
        SCOPED_TRACE(tr.to);
        // No state is reset between transitions, so each one starts where the one before it ended.
        tr.event(*this);
        EXPECT_EQ(form.btnStart.visible(), tr.seen.start);
        EXPECT_EQ(form.btnAnswer.visible(), tr.seen.answer);
        EXPECT_EQ(form.btnRight.visible(), tr.seen.right);
        EXPECT_EQ(form.btnWrong.visible(), tr.seen.wrong);
        EXPECT_EQ(form.btnPauseTimer.enabled(), tr.seen.pauseEnabled);
        EXPECT_EQ(form.btnPauseTimer.caption(), tr.seen.pauseCaption);
        EXPECT_EQ(form.Timer1.enabled(), tr.seen.countdown);
        EXPECT_TRUE(tr.seen.board == Board::Locked ? boardLocked() : boardUnlocked());
        EXPECT_EQ(form.TeamAToPlay.isTrue(), tr.teamAToPlay);
        EXPECT_EQ(lamp(), tr.teamAToPlay ? kTeamA : kTeamB) << "the lamp shows whose turn it is";
    }
}

TEST_F(TurnFlowTest, TheCountdownShowsTheSecondsLeftAndBlinksTheStoneUntilTimeIsUp) {
    form.TeamAToPlay = kTrue;
    // The records are cleared so that only this play's sounds are found below.
    platform.clearRecords();
    choose(6);
    // At 999 ms nothing has ticked yet, so the answer box still shows an empty caption.
    platform.advance(999);
    EXPECT_EQ(form.AnswerBox.caption(), "") << "the first tick comes a full second after the click";

    std::vector<std::string> shown;
    std::vector<platform::Color> stoneColours;
    for (int tick = 1; tick <= 15; ++tick) {
        // The first step of 1 ms reaches 1000 ms, and each step after that adds a full second. A
        // sample is taken at every tick: 15 − 1 = 14 down to 15 − 15 = 0.
        platform.advance(tick == 1 ? 1 : 1000);
        shown.push_back(form.AnswerBox.caption());
        stoneColours.push_back(stone(6).fillColor());
    }
    const std::vector<std::string> expected = {"14", "13", "12", "11", "10", "9", "8", "7",
                                               "6",  "5",  "4",  "3",  "2",  "1", "0"};
    EXPECT_EQ(shown, expected);
    // Only neighbouring samples are compared, so the stone must change colour at every tick and
    // show only the open or the Team A colour.
    for (std::size_t i = 0; i + 1 < stoneColours.size(); ++i) {
        EXPECT_NE(stoneColours[i], stoneColours[i + 1]) << "the stone blinks once a second, tick " << i + 1;
        EXPECT_TRUE(stoneColours[i] == kOpen || stoneColours[i] == kTeamA);
    }
    EXPECT_EQ(stoneColours.back(), kOpen) << "time up leaves the stone open";
    EXPECT_FALSE(form.Timer1.enabled());
    // A time-up resets the elapsed count to 0.
    EXPECT_EQ(form.SecondsElapsed, 0);

    // One tick a second, the last one too, and the time-up sound after it.
    std::vector<platform::headless::VirtualMs> ticks;
    // The value −1 marks "no time-up sound seen". lastTick keeps the record index of the last
    // tick's sound, so the order can be checked within the same record list.
    platform::headless::VirtualMs timeUp = -1;
    std::size_t lastTick = 0;
    for (std::size_t i = 0; i < platform.waveRecords().size(); ++i) {
        const auto& r = platform.waveRecords()[i];
        // MMControl8 is the tick player and MMControl9 plays the time-up sound.
        if (r.what == "Command" && r.value == "Play" && r.player == "MMControl8") {
            ticks.push_back(r.at);
            lastTick = i;
        }
        if (r.what == "Command" && r.value == "Play" && r.player == "MMControl9") {
            timeUp = r.at;
            EXPECT_GT(i, lastTick) << "the time-up sound follows the last tick's sound";
        }
    }
    ASSERT_EQ(ticks.size(), 15u);
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        // The ticks fall at 1000, 2000 … 15000 ms on the virtual clock.
        EXPECT_EQ(ticks[i], static_cast<platform::headless::VirtualMs>(1000 * (i + 1)));
    }
    EXPECT_EQ(timeUp, 15000);
    // Five more seconds pass after the time-up. The caption still shows "0", so Timer1 fired no
    // more ticks.
    platform.advance(5000);
    EXPECT_EQ(form.AnswerBox.caption(), "0") << "nothing ticks after time-up";
}

TEST_F(TurnFlowTest, ANewTimerValueTakesEffectAtTheNextTick) {
    struct Case {
        std::int16_t seconds;
        const char* shown;
        bool timeUp;
    };
    // After five ticks the box shows 15 − 5 = 10. The next tick counts 6 seconds against the new
    // value: 20 − 6 = 14 keeps running, 6 − 6 = 0 is time-up, and 3 − 6 = −3 and 0 − 6 = −6 are
    // time-ups showing the negative difference.
    const Case cases[] = {
        {20, "14", false},  // five seconds counted, one more
        {6, "0", true},     // reached exactly at this tick
        {3, "-3", true},    // already passed: ends at this tick with the negative difference
        {0, "-6", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        ready();
        // Team B is to play, so a time-up hands the turn and the lamp to Team A.
        form.TeamAToPlay = kFalse;
        form.Lamp1.setFillColor(kTeamB);
        choose(2);
        platform.advance(5000);
        ASSERT_EQ(form.AnswerBox.caption(), "10");
        form.TimerSeconds = c.seconds;
        platform.advance(1000);
        EXPECT_EQ(form.AnswerBox.caption(), c.shown);
        EXPECT_EQ(form.Timer1.enabled(), !c.timeUp);
        EXPECT_EQ(form.TeamAToPlay.isTrue(), c.timeUp) << "time-up passes the turn";
        EXPECT_EQ(lamp(), c.timeUp ? kTeamA : kTeamB);
        // Timer1 is stopped so that the case with 20 seconds, still running, does not tick into
        // the next case.
        form.Timer1.setEnabled(false);
    }
}

TEST_F(TurnFlowTest, AZeroTimerEndsTheCountdownAtItsFirstTick) {
    form.TimerSeconds = 0;
    choose(3);
    platform.advance(1000);
    // The first tick counts 1 second against a limit of 0, which gives 0 − 1 = −1.
    EXPECT_EQ(form.AnswerBox.caption(), "-1");
    EXPECT_FALSE(form.Timer1.enabled());
    EXPECT_TRUE(boardUnlocked());
}

// The ticks come at 1000, 2000 and 3000 ms, so 12 is shown. The pause at 3500 ms drops the half
// second already counted. After Restart at 13500 ms, the next tick only comes at 14500 ms.
TEST_F(TurnFlowTest, RestartResumesTheCountAFullSecondLater) {
    choose(5);
    platform.advance(3500);
    form.btnPauseTimer.click();
    platform.advance(10000);
    EXPECT_EQ(form.AnswerBox.caption(), "12") << "nothing counts while paused";
    form.btnPauseTimer.click();
    platform.advance(999);
    EXPECT_EQ(form.AnswerBox.caption(), "12");
    platform.advance(1);
    EXPECT_EQ(form.AnswerBox.caption(), "11");
}

TEST_F(TurnFlowTest, AStoneWithoutQuestionsCountsOnlyAfterPauseAndRestart) {
    // The false argument chooses a stone that has no questions. The countdown does not start on
    // its own, and the box stays empty.
    choose(8, false);
    platform.advance(3000);
    EXPECT_EQ(form.AnswerBox.caption(), "");
    form.btnPauseTimer.click();
    form.btnPauseTimer.click();
    platform.advance(1000);
    EXPECT_EQ(form.AnswerBox.caption(), "14") << "Restart starts the countdown anyway";
    form.btnAnswer.click();
    EXPECT_EQ(form.AnswerBox.caption(), "");
    // The tick player's stop command is lower case here, unlike the capitalised commands of the
    // verdict player.
    EXPECT_EQ(commandsOf("MMControl8").back(), "stop") << "Get Answer stops the tick";
}

// wonByA and wonByB give who owns stone 12 after the verdict. teamANext gives who is to play
// afterwards. Team A always chose the stone.
struct Verdict {
    const char* name;
    bool alternate;
    bool timeUpFirst;
    bool right;  // else Wrong
    bool wonByA;
    bool wonByB;
    bool teamANext;
};

// A time-up first passes the turn to Team B, so a Right after it awards the stone to B. A Wrong
// after a time-up passes the turn back to A. Alternate flips the turn once more after a Right.
TEST_F(TurnFlowTest, AVerdictAwardsTheStoneAndPassesTheTurnAsItShould) {
    // Team A chose the stone each time.
    const Verdict verdicts[] = {
        {"right keeps the turn", false, false, true, true, false, true},
        {"right with Alternate passes it", true, false, true, true, false, false},
        {"right after time-up goes to the other side, which plays on", false, true, true, false, true, false},
        {"right after time-up with Alternate passes back", true, true, true, false, true, true},
        {"wrong passes the turn", false, false, false, false, false, false},
        {"wrong with Alternate passes the turn", true, false, false, false, false, false},
        {"wrong after time-up passes it back", false, true, false, false, false, true},
    };
    for (const Verdict& v : verdicts) {
        SCOPED_TRACE(v.name);
        ready();
        // All 23 stones are cleared so that awards from the previous case cannot remain on stone
        // 12.
        for (int i = 0; i < 23; ++i) {
            stone(i).setSelected(false);
            stone(i).setTeamAWon(false);
            stone(i).setTeamBWon(false);
        }
        form.mnuAlternate.setChecked(v.alternate);
        form.TeamAToPlay = kTrue;
        form.Lamp1.setFillColor(kTeamA);
        choose(12);
        // Waiting 15000 ms lets the countdown run out. Waiting 4000 ms leaves the answer given in
        // time.
        platform.advance(v.timeUpFirst ? 15000 : 4000);
        form.btnAnswer.click();
        const auto before = platform.now();
        (v.right ? form.btnRight : form.btnWrong).click();
        // The click returns only after the verdict sound has held it for 600 ms of virtual time.
        EXPECT_EQ(platform.now() - before, 600) << "the verdict's sound holds it one Timer4 interval";

        EXPECT_EQ(stone(12).teamAWon(), v.wonByA);
        EXPECT_EQ(stone(12).teamBWon(), v.wonByB);
        const bool won = v.wonByA || v.wonByB;
        EXPECT_EQ(stone(12).selected(), won);
        EXPECT_EQ(stone(12).fillColor(), v.wonByA ? kTeamA : v.wonByB ? kTeamB : kOpen);
        // A stone that nobody won stays enabled, so it can be chosen again.
        EXPECT_EQ(stone(12).enabled(), !won) << "an open stone can be chosen again";
        EXPECT_EQ(form.TeamAToPlay.isTrue(), v.teamANext);
        EXPECT_EQ(lamp(), v.teamANext ? kTeamA : kTeamB);
        EXPECT_TRUE(boardUnlocked());
        EXPECT_FALSE(form.Timer1.enabled());
        EXPECT_EQ(form.SecondsElapsed, 0);
    }
}

TEST_F(TurnFlowTest, TheWonStoneTakesTheColourOfItsTeamsBank) {
    // These bank colours are arbitrary and differ from the team colours. Matching them proves that
    // the won stones copy Shape1 for Team A and Shape3 for Team B.
    form.Shape1.setFillColor(0x00010203);
    form.Shape3.setFillColor(0x00040506);
    win(0, true);
    win(1, false);
    EXPECT_EQ(stone(0).fillColor(), 0x00010203u);
    EXPECT_EQ(stone(1).fillColor(), 0x00040506u);
}

// With Alternate on, win(10, true) leaves Team B to play. A second Right awards the stone to B
// without clearing A's award, recolours it and passes the turn back. Each verdict gives MMControl7
// the same five commands.
TEST_F(TurnFlowTest, RightPressedAgainReawardsTheStoneAndWithAlternatePassesTheTurnAgain) {
    form.mnuAlternate.setChecked(true);
    win(10, true);
    ASSERT_FALSE(form.TeamAToPlay.isTrue());
    form.btnRight.click();
    EXPECT_TRUE(stone(10).teamBWon()) << "now for the side whose turn it had become";
    EXPECT_TRUE(stone(10).teamAWon());
    EXPECT_EQ(stone(10).fillColor(), kTeamB);
    EXPECT_TRUE(form.TeamAToPlay.isTrue());
    EXPECT_EQ(lamp(), kTeamA);
    EXPECT_EQ(commandsOf("MMControl7"), (std::vector<std::string>{"Close", "Open", "Play", "Stop", "Close",
                                                                  "Close", "Open", "Play", "Stop", "Close"}));
}

TEST_F(TurnFlowTest, AVerdictClickedDuringTheVerdictSoundIsIgnored) {
    struct Case {
        const char* name;
        bool rightFirst;
    };
    for (const Case c : {Case{"Wrong during Right", true}, Case{"Right during Wrong", false}}) {
        SCOPED_TRACE(c.name);
        ready();
        stone(3).setSelected(false);
        stone(3).setTeamAWon(false);
        form.TeamAToPlay = kTrue;
        form.Lamp1.setFillColor(kTeamA);
        choose(3);
        form.btnAnswer.click();
        // The other verdict is scheduled 300 ms in, while the first verdict is still inside its
        // 600 ms wait.
        platform.at(platform.now() + 300, [&] { (c.rightFirst ? form.btnWrong : form.btnRight).click(); });
        const auto before = platform.now();
        (c.rightFirst ? form.btnRight : form.btnWrong).click();
        EXPECT_EQ(platform.now() - before, 600) << "the first verdict got its tick";
        // The stone is selected only if Right came first. A Wrong first leaves it open, and the
        // later Right has no effect.
        EXPECT_EQ(stone(3).selected(), c.rightFirst);
        EXPECT_EQ(form.TeamAToPlay.isTrue(), c.rightFirst) << "only the first verdict counted";
        EXPECT_FALSE(form.Timer4.enabled());
    }
}

// Get Answer ends the countdown in whatever state it is: the tick's player
// is stopped even with sounds off (it may have started before they were
// switched off), and a pause does not outlive the play.
TEST_F(TurnFlowTest, GetAnswerStopsTheTickAndClearsThePauseWhateverTheSoundsAndTheCountdown) {
    struct Case {
        const char* name;
        bool noSounds;
        bool paused;
    };
    const Case cases[] = {
        {"sounds on, running", false, false},
        {"sounds on, paused", false, true},
        {"sounds off, running", true, false},
        {"sounds off, paused", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ready();
        // The sound setting is given before the play is chosen, so the tick may or may not have
        // started playing.
        form.NoSounds = platform::Bool16::of(c.noSounds);
        choose(4);
        platform.advance(2000);
        if (c.paused) {
            form.btnPauseTimer.click();
            ASSERT_TRUE(form.TimerPaused.isTrue());
        }
        // The records are cleared here so that only Get Answer's commands are compared.
        platform.clearRecords();

        form.btnAnswer.click();
        // Exactly one stop is expected, even when sounds are off.
        EXPECT_EQ(commandsOf("MMControl8"), std::vector<std::string>{"stop"});
        EXPECT_EQ(form.TimerPaused, kFalse);
        EXPECT_FALSE(form.Timer1.enabled());
        EXPECT_EQ(form.btnPauseTimer.caption(), "Pause Timer");

        // The next play's Pause timer pauses, rather than restarting a
        // countdown that was never paused.
        form.btnWrong.click();
        // Stone 5 gives a fresh play. If TimerPaused had survived, the first click would act as
        // Restart rather than as Pause.
        choose(5);
        form.btnPauseTimer.click();
        EXPECT_EQ(form.btnPauseTimer.caption(), "Restart");
        EXPECT_FALSE(form.Timer1.enabled());
        form.btnPauseTimer.click();
        form.btnAnswer.click();
    }
}

// With NoSounds there is no verdict wait, so the virtual clock does not move during Right.
TEST_F(TurnFlowTest, WithSoundsOffAVerdictActsAtOnce) {
    form.NoSounds = kTrue;
    choose(1);
    form.btnAnswer.click();
    const auto before = platform.now();
    form.btnRight.click();
    EXPECT_EQ(platform.now(), before);
    EXPECT_TRUE(stone(1).selected());
}

// r is the random value the draw takes, and flips is the number of 250 ms turn flips expected for
// it.
struct Draw {
    double r;
    int flips;
    bool teamABefore;
    bool teamAAfter;
};

// The draws give 15, 45 and 16 flips. An odd count changes the side: B goes to A, and A goes to B.
// The even count of 16 leaves Team B to play. At 250 ms per flip, 15 flips take 3750 ms.
TEST_F(TurnFlowTest, StartFlipsTheTurnOncePerDrawTickAndOpensPlayOnTheCentreStone) {
    const Draw draws[] = {
        {0.0, 15, false, true},  // odd: from Team B to Team A
        {0.999, 45, true, false},
        {1.0 / 31 + 1e-9, 16, false, false},  // even: the side that was to play
    };
    for (const Draw& d : draws) {
        SCOPED_TRACE(d.flips);
        ready();
        random.push(d.r);
        form.TeamAToPlay = platform::Bool16::of(d.teamABefore);
        // CurrentStone is cleared so that the check against 11 proves the draw opened the centre
        // stone.
        form.CurrentStone = 0;
        platform.clearRecords();
        const auto start = platform.now();
        // The first two flips, seen by the quizmaster between ticks.
        std::vector<platform::Color> seen;
        for (int k = 1; k <= 2; ++k) {
            // The samples are taken at 251 and 501 ms, just after the first two flips. The first
            // flip shows the colour of the side that was not to play.
            platform.at(start + 250 * k + 1, [&] {
                seen.push_back(lamp());
                EXPECT_EQ(stone(11).fillColor(), lamp()) << "the centre stone flashes with the lamp";
            });
        }
        form.btnStart.click();

        EXPECT_FALSE(form.btnStart.visible());
        EXPECT_FALSE(form.mnuReset.enabled());
        EXPECT_FALSE(form.Timer5.enabled()) << "the Start button stops blinking";
        EXPECT_FALSE(form.Timer3.enabled());
        EXPECT_EQ(platform.now() - start, 250 * d.flips);
        // One 250 ms timer start is expected for each flip.
        EXPECT_EQ(platform.timerStarts(), std::vector<std::int32_t>(static_cast<std::size_t>(d.flips), 250));
        const platform::Color first = d.teamABefore ? kTeamB : kTeamA;
        EXPECT_EQ(seen, (std::vector<platform::Color>{first, first == kTeamA ? kTeamB : kTeamA}));
        EXPECT_EQ(form.TeamAToPlay.isTrue(), d.teamAAfter);
        EXPECT_EQ(lamp(), d.teamAAfter ? kTeamA : kTeamB);
        EXPECT_EQ(form.CurrentStone, 11);
        // Start disabled Reset, so it is enabled again before the next draw.
        form.mnuReset.setEnabled(true);
    }
}

// Flips land at 250, 500, 750 and 1000 ms. The fifth timer starts at 1000 ms and is stopped at
// 1100 ms before it fires, so five starts and four flips are recorded. Four flips from Team B end
// on Team B.
TEST_F(TurnFlowTest, StoppingTheDrawTimerEndsTheDrawAtOnceWithoutOpeningPlay) {
    random.push(0.0);
    form.CurrentStone = 4;
    form.TeamAToPlay = kFalse;
    platform.clearRecords();
    // What a new set-up does to the draw's timer.
    platform.at(1100, [&] { form.Timer3.setEnabled(false); });
    form.btnStart.click();
    EXPECT_EQ(platform.now(), 1100) << "the draw gave up at once";
    EXPECT_EQ(form.CurrentStone, 4) << "no play opened";
    EXPECT_EQ(platform.timerStarts().size(), 5u) << "four flips made, the fifth called off";
    EXPECT_FALSE(form.TeamAToPlay.isTrue()) << "four flips lead back to Team B";
    EXPECT_FALSE(form.Timer3.enabled());
}

TEST_F(TurnFlowTest, TheStartButtonBlinksInTheTeamColoursUntilStart) {
    random.push(0.0);
    std::vector<platform::Color> seen;
    for (int k = 0; k < 4; ++k) {
        // The button changes colour every 500 ms, starting with Team A's colour.
        platform.advance(500);
        seen.push_back(form.btnStart.backColor());
    }
    EXPECT_EQ(seen, (std::vector<platform::Color>{kTeamA, kTeamB, kTeamA, kTeamB}));
    form.btnStart.click();
    const platform::Color after = form.btnStart.backColor();
    // Two more seconds of virtual time leave the colour unchanged, so the blinking has stopped.
    platform.advance(2000);
    EXPECT_EQ(form.btnStart.backColor(), after);
}

}  // namespace
