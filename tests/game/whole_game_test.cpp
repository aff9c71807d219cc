// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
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
        quiz = scratch
                   .write("Short Quiz.txt", TempFolder::read(std::filesystem::path(WADEWAY_SOURCE_DIR) /
                                                             "data" / "Short Quiz.txt"))
                   .string();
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

}  // namespace
