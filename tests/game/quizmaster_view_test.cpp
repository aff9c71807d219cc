// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "game/quizmaster_view.h"
#include "tests/game/game_fixture.h"

namespace {

// The quizmaster's view beside a board set up with the sample quiz.
class QuizmasterViewTest : public wadeway_test::GameTest {
  public:
    // Path of the sample quiz written in SetUp, kept so a case can hand the same file to the open
    // dialog again before Another Game.
    std::string quiz;

    // The sample is chosen for the open dialog before start() runs the set-up, and the assertion
    // on Start proves the set-up finished and the board waits for a play before any view test
    // begins.
    void SetUp() override {
        GameTest::SetUp();
        quiz = writeSample("Short Quiz.txt");
        choose(quiz);
        start();
        ASSERT_TRUE(form.btnStart.visible());
    }

    // Opens the view the way a quizmaster does, through the menu, and returns the one the form
    // holds, so every test reaches the view by the same path.
    wadeway::QuizmasterView& openView() {
        form.mnuQuizmaster.click();
        wadeway::QuizmasterView* view = form.quizmasterView();
        EXPECT_NE(view, nullptr);
        return *view;
    }
    // Counts exact matches in the platform's window-event log, so a test can tell one "load
    // QuizmasterView" from two.
    int eventsOf(const std::string& event) const {
        const auto& events = platform.windowEvents();
        return static_cast<int>(std::count(events.begin(), events.end(), event));
    }
    // The caption the view's lblTurn is expected to carry, worked out from the board's TeamAToPlay
    // flag at the moment of the call.
    std::string playing() const { return form.TeamAToPlay.isTrue() ? "Team A to play" : "Team B to play"; }
};

// The menu item must be the last entry under mnuAdjust, and its caption keeps the ampersand that
// marks its access key.
TEST_F(QuizmasterViewTest, ComesUpAsAWindowOfItsOwnFromTheLastItemOfGamePlay) {
    ASSERT_FALSE(form.mnuAdjust.items().empty());
    EXPECT_EQ(form.mnuAdjust.items().back().get(), &form.mnuQuizmaster);
    EXPECT_EQ(form.mnuQuizmaster.caption(), "&Quizmaster's view");

    wadeway::QuizmasterView& view = openView();
    EXPECT_EQ(view.caption(), "Wadeway - Quizmaster");
    EXPECT_TRUE(view.detached());
    EXPECT_TRUE(view.shown());
    // Asked for again, the one view comes up again: never a second.
    form.mnuQuizmaster.click();
    // The form still hands back the same object, and a single load event shows the second click
    // raised the open window rather than loading a new one.
    EXPECT_EQ(form.quizmasterView(), &view);
    EXPECT_EQ(eventsOf("load QuizmasterView"), 1);
}

TEST_F(QuizmasterViewTest, MirrorsEveryPlayOfAGameAndShowsTheAnswerBeforeTheBoardDoes) {
    wadeway::QuizmasterView& view = openView();
    EXPECT_TRUE(view.btnStart.visible());
    EXPECT_FALSE(view.btnAnswer.visible());
    EXPECT_EQ(view.lblQuestion.caption(), "");
    EXPECT_EQ(view.lblAnswer.caption(), "");
    // Before Start the view shows the board's Start, no question and no answer, and names the team
    // whose turn it is.
    EXPECT_EQ(view.lblTurn.caption(), playing());

    // Start from the view: the draw and the centre stone's question.
    view.btnStart.click();
    // Start plays stone 11, the centre one, and the view mirrors that stone's caption and question
    // at once.
    ASSERT_EQ(form.CurrentStone, 11);
    ASSERT_NE(form.CurrentAnswer, "");
    EXPECT_EQ(view.lblStone.caption(), stone(11).caption());
    EXPECT_EQ(view.lblQuestion.caption(), form.QuestionBox.caption());
    // The view already holds CurrentAnswer while the board's AnswerBox does not, which is the
    // point of a separate quizmaster's window.
    EXPECT_EQ(view.lblAnswer.caption(), form.CurrentAnswer);
    EXPECT_NE(form.AnswerBox.caption(), form.CurrentAnswer) << "the class does not see it yet";
    // The countdown starts at the board's 15 seconds, and the view's lamp takes the same colour as
    // Lamp1.
    EXPECT_EQ(view.lblTimer.caption(), "15 seconds left");
    EXPECT_EQ(view.lblTurn.caption(), playing());
    EXPECT_EQ(view.shpLamp.fillColor(), form.Lamp1.fillColor());
    EXPECT_FALSE(view.btnStart.visible());
    EXPECT_TRUE(view.btnAnswer.visible());
    EXPECT_FALSE(view.btnRight.visible());

    // Worked timing: 2000 ms takes 15 to 13; while paused, 5000 ms leaves 13 with a paused
    // caption; once restarted, 1000 ms more gives 12.
    platform.advance(2000);
    EXPECT_EQ(view.lblTimer.caption(), "13 seconds left");
    view.btnPauseTimer.click();
    EXPECT_EQ(view.btnPauseTimer.caption(), "Restart");
    platform.advance(5000);
    EXPECT_EQ(view.lblTimer.caption(), "Timer paused: 13 seconds left");
    view.btnPauseTimer.click();
    platform.advance(1000);
    EXPECT_EQ(view.lblTimer.caption(), "12 seconds left");

    // Get Answer and Right from the view play the turn on the board.
    const bool firstA = form.TeamAToPlay.isTrue();
    // Pressing Get Answer on the view fills the board's AnswerBox and clears the view's timer
    // line.
    view.btnAnswer.click();
    EXPECT_EQ(form.AnswerBox.caption(), form.CurrentAnswer);
    EXPECT_EQ(view.lblTimer.caption(), "");
    EXPECT_TRUE(view.btnRight.visible());
    EXPECT_TRUE(view.btnWrong.visible());
    view.btnRight.click();
    // firstA was read before any turn could pass, so it names the team that answered stone 11
    // right.
    EXPECT_EQ(firstA ? stone(11).teamAWon() : stone(11).teamBWon(), true);
    // The map shows stone 11 as "12 A" or "12 B", its one-based number followed by the winning
    // team's letter, painted in the board stone's fill colour.
    EXPECT_EQ(view.Stone[11]->caption(), firstA ? "12 A" : "12 B");
    EXPECT_EQ(view.Stone[11]->backColor(), stone(11).fillColor());
    EXPECT_FALSE(view.Stone[11]->enabled()) << "a won stone takes no click";
    EXPECT_TRUE(view.Stone[0]->enabled());
    // An open map stone carries the board stone's caption as its accessible name.
    EXPECT_EQ(view.Stone[0]->accessibleName(), stone(0).caption());
    EXPECT_TRUE(view.btnAWins.enabled());

    // A stone on the map plays that stone; its time runs out and the turn passes.
    view.Stone[0]->click();
    // Clicking map stone 0 plays board stone 0, and the view's stone and answer follow.
    EXPECT_EQ(form.CurrentStone, 0);
    EXPECT_EQ(view.lblStone.caption(), stone(0).caption());
    EXPECT_EQ(view.lblAnswer.caption(), form.CurrentAnswer);
    EXPECT_FALSE(view.Stone[5]->enabled()) << "the board is locked during a question";
    // A full 15000 ms runs the countdown out: the board shows "0", the view says the time is up,
    // and the turn goes to the other team.
    platform.advance(15000);
    EXPECT_EQ(form.AnswerBox.caption(), "0");
    EXPECT_EQ(view.lblTimer.caption(), "Time is up");
    EXPECT_EQ(view.lblTurn.caption(), firstA ? "Team B to play" : "Team A to play");
    EXPECT_EQ(view.shpLamp.fillColor(), form.Lamp1.fillColor());

    // A won stone on the map does nothing, as on the board.
    view.Stone[11]->onClick();
    // onClick is called directly, bypassing the disabled state, so the check shows the handler
    // itself ignores a won stone; CurrentStone stays 0.
    EXPECT_EQ(form.CurrentStone, 0);

    // The outcome from the view: the board flashes and locks.
    const auto before = platform.now();
    view.btnDraw.click();
    EXPECT_EQ(platform.now() - before, 18 * 600);
    EXPECT_TRUE(boardLocked());
    EXPECT_FALSE(view.btnDraw.enabled());
    EXPECT_EQ(view.Stone[11]->backColor(), stone(11).fillColor());
}

// Each of the view's buttons next to the board's of that name: it shows as
// the board's does, and pressing it runs the board's own handler, only when
// the board's button could be pressed itself.
TEST_F(QuizmasterViewTest, EachButtonPressesTheBoardsOwnAndOnlyWhenTheBoardsCanBePressed) {
    wadeway::QuizmasterView& view = openView();
    struct Pair {
        platform::Button& view;
        platform::Button& board;
    };
    const std::vector<Pair> pairs = {
        {view.btnStart, form.btnStart},           {view.btnAnswer, form.btnAnswer},
        {view.btnRight, form.btnRight},           {view.btnWrong, form.btnWrong},
        {view.btnPauseTimer, form.btnPauseTimer}, {view.btnAWins, form.btnAWins},
        {view.btnBWins, form.btnBWins},           {view.btnDraw, form.btnDraw},
        {view.btnStopSound, form.btnStopSound},
    };
    for (const Pair& p : pairs) {
        SCOPED_TRACE(p.board.name());
        EXPECT_EQ(p.view.name(), p.board.name());
        int pressed = 0;
        // The board's handler is swapped for a counter, so the view's press is counted without
        // running any game code.
        p.board.onClick = [&pressed] { ++pressed; };

        p.board.setVisible(true);
        p.board.setEnabled(true);
        p.board.setCaption("Caption of " + p.board.name());
        // An arbitrary colour, chosen only to check that the view copies the board's back colour.
        p.board.setBackColor(0x00123456);
        EXPECT_TRUE(p.view.visible());
        EXPECT_TRUE(p.view.enabled());
        EXPECT_EQ(p.view.caption(), p.board.caption());
        EXPECT_EQ(p.view.backColor(), p.board.backColor());
        // One press of the view's button reaches the board's handler exactly once.
        p.view.click();
        EXPECT_EQ(pressed, 1);

        // Disabled or hidden on the board: the view's is too, and even a
        // press that reached it (a view a moment behind) presses nothing.
        p.board.setEnabled(false);
        // onClick is called directly here, past the view button's own state, so the count staying
        // at 1 proves the handler checks the board's button, whether disabled or hidden.
        EXPECT_FALSE(p.view.enabled());
        p.view.onClick();
        p.board.setEnabled(true);
        p.board.setVisible(false);
        EXPECT_FALSE(p.view.visible());
        p.view.onClick();
        EXPECT_EQ(pressed, 1);
    }
}

// Closing the view mid-countdown must not stop the board's timer or its sound.
TEST_F(QuizmasterViewTest, ClosedDuringACountdownLeavesTheGameRunningAndOpensAgainOnIt) {
    wadeway::QuizmasterView& view = openView();
    form.btnStart.click();
    platform.advance(3000);
    // The number of wave records before the close, to show that closing plays and stops nothing.
    const auto waves = platform.waveRecords().size();

    platform.unload(view);
    EXPECT_FALSE(view.loaded());
    EXPECT_FALSE(static_cast<bool>(form.onControlChanged)) << "a closed view follows nothing";
    EXPECT_TRUE(form.Timer1.enabled());
    // After 3000 ms of the 15-second countdown the board shows "12"; one more second gives "11".
    EXPECT_EQ(form.AnswerBox.caption(), "12");
    EXPECT_EQ(platform.waveRecords().size(), waves) << "no sound stopped or started";
    platform.advance(1000);
    EXPECT_EQ(form.AnswerBox.caption(), "11");
    // The closed view is no longer updated, so it keeps the text it had when it was unloaded.
    EXPECT_EQ(view.lblTimer.caption(), "12 seconds left") << "left as it was when closed";

    wadeway::QuizmasterView& again = openView();
    EXPECT_EQ(&again, &view);
    // Reopening after an unload loads the same object again, which makes two load events, and the
    // view refreshes to the current 11 seconds and answer.
    EXPECT_EQ(eventsOf("load QuizmasterView"), 2);
    EXPECT_EQ(again.lblTimer.caption(), "11 seconds left");
    EXPECT_EQ(again.lblAnswer.caption(), form.CurrentAnswer);
}

// Whatever ends the game closes the view with it.
TEST_F(QuizmasterViewTest, QuitAnotherGameAndTheCloseBoxCloseTheView) {
    // Each case names an ending action and says whether the board stays up after it.
    struct Case {
        const char* name;
        std::function<void(QuizmasterViewTest&)> end;
        bool boardGoesOn;
    };
    // Another Game keeps the program running; the close box and Quit both end it, so they come
    // last.
    const std::vector<Case> cases = {
        {"Another Game",
         [](QuizmasterViewTest& t) {
             t.choose(t.quiz);
             t.form.mnuAnotherGame.click();
         },
         true},
        {"the close box", [](QuizmasterViewTest& t) { t.user([&] { t.platform.unload(t.form); }); }, false},
        {"Quit", [](QuizmasterViewTest& t) { t.user([&] { t.form.Quitbtn.click(); }); }, false},
    };
    // After the close box unloads the form, the Quit case first sets up a fresh game, which is why
    // the form's loaded state is checked at the top of each pass.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!form.loaded()) {
            choose(quiz);
            start();
        }
        wadeway::QuizmasterView& view = openView();
        form.btnStart.click();
        // Records are cleared after Start, so the single unload counted below is the one caused by
        // this case's ending.
        platform.clearRecords();
        c.end(*this);
        EXPECT_FALSE(view.loaded());
        EXPECT_EQ(eventsOf("unload QuizmasterView"), 1);
        EXPECT_FALSE(static_cast<bool>(form.onControlChanged));
        if (c.boardGoesOn) {
            EXPECT_TRUE(form.btnStart.visible()) << "the new game waits for Start";
            EXPECT_EQ(openView().lblQuestion.caption(), "");
            // The view reopened after Another Game is unloaded so the next case begins without it.
            platform.unload(view);
        }
    }
    // The last case, Quit, leaves the program ended.
    EXPECT_TRUE(platform.programEnded());
}

}  // namespace
