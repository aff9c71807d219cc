// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "game/question_file.h"
#include "tests/game/game_fixture.h"

namespace {

using wadeway_test::TempFolder;

// A whole game through the window's own controls: the sample quiz chosen in
// the Open dialog, Start, plays judged right, wrong and after a time-up, an
// outcome, Another Game on the same file, and Quit.
class WholeGameTest : public wadeway_test::GameTest {
  public:
    std::string quiz;
    // Questions shown per key, as the quizmaster saw them.
    std::map<std::string, int> shown;

    void SetUp() override {
        GameTest::SetUp();
        quiz = writeSample("Short Quiz.txt");
    }

    static std::string keyOf(const std::string& caption) {
        const auto bracket = caption.find('(');
        return bracket == std::string::npos ? caption : caption.substr(0, bracket - 1);
    }
    void noteQuestion(int index) {
        if (form.QuestionBox.caption() != wadeway::kNoQuestion) {
            ++shown[keyOf(stone(index).caption())];
        }
    }
    // A mouse click in the middle of the stone's caption.
    void click(int index) {
        const platform::TwipsRect box = stone(index).label().box();
        stone(index).clickAt(box.left + box.width / 2, box.top + box.height / 2);
        noteQuestion(index);
    }
    platform::Color playing() const { return form.TeamAToPlay.isTrue() ? form.TeamAColor : form.TeamBColor; }

    // Every usage line of the file on disk, by key.
    std::map<std::string, std::string> usageOnDisk() const {
        std::map<std::string, std::string> out;
        std::istringstream in(TempFolder::read(quiz));
        std::string line;
        std::string key;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            if (line.rfind("Key=", 0) == 0) {
                key = line.substr(4);
            } else if (line.rfind("Use=", 0) == 0) {
                out[key] = line;
            }
        }
        return out;
    }
    // Each group of the sample holds four pairs and starts at its first.
    std::map<std::string, std::string> expectedUsage() const {
        std::map<std::string, std::string> out;
        for (const char* key : {"Maths", "Nature", "Space", "Words", "World"}) {
            const auto it = shown.find(key);
            out[key] = "Use=" + std::to_string((it == shown.end() ? 0 : it->second) % 4 + 1);
        }
        return out;
    }
};

TEST_F(WholeGameTest, TwoTeamsPlayAGameToItsEndAndTheProgressReachesTheFile) {
    ASSERT_EQ(usageOnDisk(), expectedUsage()) << "the sample's keys, all at their first question";
    choose(quiz);
    start();
    ASSERT_TRUE(form.btnStart.visible());

    // Start: the draw, then the centre stone's question for the side it chose.
    form.btnStart.click();
    noteQuestion(11);
    const bool firstA = form.TeamAToPlay.isTrue();
    EXPECT_EQ(form.Lamp1.fillColor(), playing());
    EXPECT_EQ(form.CurrentStone, 11);
    EXPECT_NE(form.QuestionBox.caption(), "");
    platform.advance(2000);
    EXPECT_EQ(form.AnswerBox.caption(), "13");
    form.btnAnswer.click();
    form.btnRight.click();
    EXPECT_EQ(stone(11).fillColor(), playing()) << "won in the colour of the side that plays on";
    EXPECT_EQ(form.TeamAToPlay.isTrue(), firstA);

    // With Alternate on, a wrong answer on stone 0 passes the turn.
    form.mnuAlternate.click();
    click(0);
    platform.advance(3000);
    form.btnAnswer.click();
    form.btnWrong.click();
    EXPECT_EQ(form.TeamAToPlay.isTrue(), !firstA);
    EXPECT_FALSE(stone(0).selected());

    // Stone 5 runs out of time: the other side answers it right.
    click(5);
    platform.advance(15000);
    EXPECT_EQ(form.AnswerBox.caption(), "0");
    EXPECT_EQ(form.TeamAToPlay.isTrue(), firstA);
    form.btnAnswer.click();
    form.btnRight.click();
    EXPECT_EQ(firstA ? stone(5).teamAWon() : stone(5).teamBWon(), true);
    EXPECT_EQ(form.TeamAToPlay.isTrue(), !firstA) << "Alternate passes the turn after a right answer";

    // Stone 0 again, its next question, right for the other side.
    click(0);
    form.btnAnswer.click();
    form.btnRight.click();
    EXPECT_EQ(firstA ? stone(0).teamBWon() : stone(0).teamAWon(), true);

    // The quizmaster ends the game: the first side has stones 11 and 5.
    const auto before = platform.now();
    (firstA ? form.btnAWins : form.btnBWins).click();
    EXPECT_EQ(platform.now() - before, 18 * 600);
    const platform::Color winners = firstA ? form.TeamAColor : form.TeamBColor;
    EXPECT_EQ(stone(11).fillColor(), winners);
    EXPECT_EQ(stone(5).fillColor(), winners);
    EXPECT_TRUE(boardLocked());

    // Another Game saves the progress and the same file continues each key.
    choose(quiz);
    form.mnuAnotherGame.click();
    EXPECT_EQ(usageOnDisk(), expectedUsage());
    EXPECT_TRUE(form.btnStart.visible());
    EXPECT_TRUE(form.mnuAlternate.checked()) << "Alternate carries over";
    form.btnStart.click();
    noteQuestion(11);
    form.btnAnswer.click();
    form.btnWrong.click();

    user([&] { form.Quitbtn.click(); });
    EXPECT_TRUE(platform.programEnded());
    int total = 0;
    for (const auto& [key, count] : shown) {
        total += count;
    }
    EXPECT_EQ(total, 5) << "five questions shown in all";
    EXPECT_EQ(usageOnDisk(), expectedUsage());
}

// Another Game chosen while an operation waits for a tick: the wait ends at
// once, the operation does nothing more, and the new board waits for Start.
struct Interruption {
    const char* name;
    std::function<void(WholeGameTest&)> prepare;  // up to the moment before the waiting click
    std::function<void(WholeGameTest&)> waitingClick;
    int after;  // ms into the wait
};

TEST_F(WholeGameTest, AnotherGameInTheMiddleOfAWaitEndsItAtOnceAndLeavesAFreshBoard) {
    const std::vector<Interruption> cases = {
        {"the Start draw", [](WholeGameTest&) {}, [](WholeGameTest& t) { t.form.btnStart.click(); }, 1100},
        {"the right sound",
         [](WholeGameTest& t) {
             t.form.btnStart.click();
             t.form.btnAnswer.click();
         },
         [](WholeGameTest& t) { t.form.btnRight.click(); }, 300},
        {"the wrong sound",
         [](WholeGameTest& t) {
             t.form.btnStart.click();
             t.form.btnAnswer.click();
         },
         [](WholeGameTest& t) { t.form.btnWrong.click(); }, 300},
        {"the outcome flashing",
         [](WholeGameTest& t) {
             t.form.btnStart.click();
             t.form.btnAnswer.click();
             t.form.btnRight.click();
         },
         [](WholeGameTest& t) { t.form.btnDraw.click(); }, 1500},
    };
    for (const Interruption& c : cases) {
        SCOPED_TRACE(c.name);
        choose(quiz);
        if (!form.loaded()) {
            start();
        } else {
            form.mnuAnotherGame.click();
        }
        ASSERT_TRUE(form.btnStart.visible());
        c.prepare(*this);
        const auto at = platform.now() + c.after;
        platform.at(at, [&] {
            choose(quiz);
            form.mnuAnotherGame.click();
        });
        c.waitingClick(*this);
        EXPECT_EQ(platform.now(), at) << "the wait gave up at once";
        EXPECT_TRUE(form.btnStart.visible());
        EXPECT_FALSE(form.btnRight.visible());
        EXPECT_FALSE(form.btnAnswer.visible());
        EXPECT_EQ(form.QuestionBox.caption(), "") << "no play was opened";
        EXPECT_FALSE(form.Timer1.enabled());
        EXPECT_FALSE(form.Timer3.enabled());
        EXPECT_FALSE(form.Timer4.enabled());
        EXPECT_TRUE(boardLocked());
        for (int i = 0; i < 23; ++i) {
            EXPECT_FALSE(stone(i).selected()) << i;
            EXPECT_EQ(stone(i).fillColor(), form.StoneColor) << i;
        }
        platform.advance(20000);
        EXPECT_TRUE(boardLocked()) << "nothing left waiting comes back later";
        EXPECT_EQ(stone(11).fillColor(), form.StoneColor);
    }
}

// After a time-up the board is open while the verdict's sound pauses: a stone
// or an outcome button taken then is the next step of the game, and the
// verdict of the play that timed out is dropped.
TEST_F(WholeGameTest, AStoneOrAnOutcomeTakenDuringTheVerdictPauseAfterATimeUpWins) {
    enum class Taken { Stone, TeamAWins };
    struct Case {
        const char* name;
        bool right;
        Taken taken;
    };
    const Case cases[] = {
        {"a stone during Right", true, Taken::Stone},
        {"a stone during Wrong", false, Taken::Stone},
        {"Team A Wins during Right", true, Taken::TeamAWins},
        {"Team A Wins during Wrong", false, Taken::TeamAWins},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        choose(quiz);
        if (!form.loaded()) {
            start();
        } else {
            form.mnuAnotherGame.click();
        }
        form.btnStart.click();
        platform.advance(15000);
        ASSERT_EQ(form.AnswerBox.caption(), "0") << "time is up";
        const bool teamAAfterTimeUp = form.TeamAToPlay.isTrue();
        form.btnAnswer.click();

        platform.at(platform.now() + 300, [&] {
            if (c.taken == Taken::Stone) {
                click(3);
            } else {
                form.btnAWins.click();
            }
        });
        (c.right ? form.btnRight : form.btnWrong).click();
        platform.advance(1000);

        EXPECT_FALSE(stone(11).selected()) << "the dropped verdict awarded nothing";
        EXPECT_EQ(form.TeamAToPlay.isTrue(), teamAAfterTimeUp) << "the dropped verdict passed no turn";
        EXPECT_FALSE(form.btnRight.visible());
        EXPECT_FALSE(form.btnWrong.visible());
        EXPECT_TRUE(boardLocked());
        if (c.taken == Taken::Stone) {
            // Question running on stone 3, for the side the time-up gave the turn.
            EXPECT_EQ(form.CurrentStone, 3);
            EXPECT_NE(form.QuestionBox.caption(), "");
            EXPECT_TRUE(form.Timer1.enabled());
            EXPECT_TRUE(form.btnAnswer.visible());
            EXPECT_TRUE(form.btnPauseTimer.enabled());
            EXPECT_EQ(form.AnswerBox.caption(), "14") << "its countdown runs on";
        } else {
            // Game over.
            EXPECT_FALSE(form.btnAnswer.visible());
            EXPECT_FALSE(form.Timer1.enabled());
            EXPECT_FALSE(form.Timer4.enabled());
            EXPECT_EQ(stone(11).fillColor(), form.StoneColor);
        }
    }
}

// --- The window closed in the middle of a wait: by its close box, or by Quit.

// Notes every change of a control after it is attached: once the window is
// closed, any change means that a handler ran.
class ChangeProbe final : public platform::ControlPeer {
  public:
    explicit ChangeProbe(std::vector<std::string>& changes, std::string name)
        : changes_(changes), name_(std::move(name)) {}
    void controlChanged() override { changes_.push_back(name_); }

  private:
    std::vector<std::string>& changes_;
    std::string name_;
};

enum class Closing { CloseBox, Quit };

struct ClosingCase {
    const char* wait;
    // Brings the game to the moment before the click that waits.
    std::function<void(WholeGameTest&)> prepare;
    // The click whose handler is in the wait when the window closes.
    std::function<void(WholeGameTest&)> waitingClick;
    // Puts `close` in the middle of that wait.
    std::function<void(WholeGameTest&, std::function<void()> close)> arm;
};

// At `ms` into a timer's wait.
std::function<void(WholeGameTest&, std::function<void()>)> after(int ms) {
    return [ms](WholeGameTest& t, std::function<void()> close) {
        t.platform.at(t.platform.now() + ms, std::move(close));
    };
}

// Between two items of a loop that lets events through: the first chance it gives.
void atTheNextYield(WholeGameTest& t, std::function<void()> close) {
    t.platform.at(t.platform.now(), std::move(close));
}

void startAndShowTheAnswer(WholeGameTest& t) {
    t.form.btnStart.click();
    t.form.btnAnswer.click();
}

void playOneStoneRight(WholeGameTest& t) {
    startAndShowTheAnswer(t);
    t.form.btnRight.click();
}

const ClosingCase kClosingCases[] = {
    {"StartDraw", [](WholeGameTest&) {}, [](WholeGameTest& t) { t.form.btnStart.click(); }, after(1100)},
    {"RightSound", startAndShowTheAnswer, [](WholeGameTest& t) { t.form.btnRight.click(); }, after(300)},
    {"WrongSound", startAndShowTheAnswer, [](WholeGameTest& t) { t.form.btnWrong.click(); }, after(300)},
    {"OutcomeFlashing", playOneStoneRight, [](WholeGameTest& t) { t.form.btnDraw.click(); }, after(1500)},
    {"Shuffle", [](WholeGameTest& t) { t.choose(t.quiz); },
     [](WholeGameTest& t) { t.form.mnuAnotherGame.click(); },
     [](WholeGameTest& t, std::function<void()> close) {
         // Half way through the shuffle of Another Game's set-up.
         const int from = t.random.draws;
         t.random.beforeDraw = [&t, from, close](int draw) {
             if (draw == from + 10) {
                 atTheNextYield(t, close);
             }
         };
     }},
    {"Lookup", playOneStoneRight, [](WholeGameTest& t) { t.click(0); }, atTheNextYield},
};

class ClosingTest : public WholeGameTest,
                    public ::testing::WithParamInterface<std::tuple<ClosingCase, Closing>> {
  public:
    // What was recorded when the window closed; nothing may be added after it.
    struct Mark {
        std::int64_t at = 0;
        std::size_t waves = 0;
        std::size_t timerStarts = 0;
        std::size_t messages = 0;
        std::size_t windowEvents = 0;
        int randomDraws = 0;
        std::int16_t currentStone = 0;
        platform::Bool16 teamAToPlay;
        std::vector<std::string> questionLines;
    };
    Mark mark;
    bool closed = false;
    std::vector<std::string> changes;
    std::vector<std::unique_ptr<ChangeProbe>> probes;

    void markNow() {
        closed = true;
        mark = {platform.now(),
                platform.waveRecords().size(),
                platform.timerStarts().size(),
                platform.messages().size(),
                platform.windowEvents().size(),
                random.draws,
                form.CurrentStone,
                form.TeamAToPlay,
                form.QuestionLines};
        // Timers are left out: the unload stops them, and a handler that
        // stopped its own timer as its wait ended changes nothing anyone sees.
        for (const auto& control : form.controls()) {
            if (control->kind() != platform::ControlKind::Timer) {
                watch(*control,
                      control->name() + (control->index() >= 0 ? std::to_string(control->index()) : ""));
            }
        }
        std::function<void(const platform::MenuItem&)> watchMenu = [&](const platform::MenuItem& entry) {
            watch(const_cast<platform::MenuItem&>(entry), entry.name());
            for (const auto& item : entry.items()) {
                watchMenu(*item);
            }
        };
        for (const auto& entry : form.menus()) {
            watchMenu(*entry);
        }
    }
    void watch(platform::Control& control, std::string name) {
        probes.push_back(std::make_unique<ChangeProbe>(changes, std::move(name)));
        control.attachPeer(probes.back().get());
    }
    void expectNothingSinceTheClose() {
        EXPECT_EQ(platform.waveRecords().size(), mark.waves) << "a player was given a command";
        EXPECT_EQ(platform.timerStarts().size(), mark.timerStarts) << "a timer was started";
        EXPECT_EQ(platform.messages().size(), mark.messages) << "a message was shown";
        EXPECT_EQ(platform.windowEvents().size(), mark.windowEvents);
        EXPECT_EQ(random.draws, mark.randomDraws) << "the shuffle drew on";
        EXPECT_EQ(changes, std::vector<std::string>{}) << "a handler changed the window";
        EXPECT_EQ(form.CurrentStone, mark.currentStone);
        EXPECT_EQ(form.TeamAToPlay, mark.teamAToPlay);
        EXPECT_EQ(form.QuestionLines, mark.questionLines) << "a counter was stepped";
    }
};

TEST_P(ClosingTest, EndsTheWaitAtOnceAndNothingOfTheWindowFollows) {
    const auto& [c, closing] = GetParam();
    choose(quiz);
    start();
    c.prepare(*this);
    c.arm(*this, [this, closing = closing] {
        if (closing == Closing::CloseBox) {
            platform.unload(form);
            markNow();
        } else {
            // Quit saves and ends the program at once: nothing of it is recorded.
            markNow();
            form.Quitbtn.click();
        }
    });
    c.waitingClick(*this);

    ASSERT_TRUE(closed) << "the wait was not reached";
    EXPECT_EQ(platform.now(), mark.at) << "the wait ran on";
    EXPECT_EQ(platform.programEnded(), closing == Closing::Quit);
    if (closing == Closing::CloseBox) {
        EXPECT_TRUE(form.unloaded());
        for (const platform::Timer* timer : {&form.Timer1, &form.Timer3, &form.Timer4, &form.Timer5}) {
            EXPECT_FALSE(timer->enabled()) << timer->name();
        }
    }
    expectNothingSinceTheClose();

    // Nothing left waiting comes back later either, whatever the user clicks.
    platform.at(platform.now() + 100, [&] {
        form.btnStart.click();
        form.btnRight.click();
        form.btnAWins.click();
        form.mnuJoggle.click();
        click(1);
    });
    platform.advance(20000);
    expectNothingSinceTheClose();
}

INSTANTIATE_TEST_SUITE_P(EveryWait, ClosingTest,
                         ::testing::Combine(::testing::ValuesIn(kClosingCases),
                                            ::testing::Values(Closing::CloseBox, Closing::Quit)),
                         [](const ::testing::TestParamInfo<ClosingTest::ParamType>& param) {
                             return std::string(std::get<0>(param.param).wait) +
                                    (std::get<1>(param.param) == Closing::CloseBox ? "ByTheCloseBox"
                                                                                   : "ByQuit");
                         });

}  // namespace
