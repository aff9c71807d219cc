// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

#include "tests/game/play_fixture.h"

namespace {

using platform::kWhite;
using wadeway_test::kOpen;
using wadeway_test::kTeamA;
using wadeway_test::kTeamB;

// Team A has won stones 0 and 4, Team B stone 9; the rest are open.
class OutcomeTest : public wadeway_test::PlayFixture {
  protected:
    // Starts from the fixture's ready board and wins three stones through the right-answer path.
    // Team A takes 0 and 4 and Team B takes 9. The records are then cleared, so that the sound
    // checks below see only what the outcome button causes.
    void SetUp() override {
        PlayFixture::SetUp();
        win(0, true);
        win(4, true);
        win(9, false);
        platform.clearRecords();
    }
    // The colour every stone should have, given which stones are white now.
    platform::Color expectedColour(int index, const std::set<int>& white) const {
        if (white.count(index) != 0) {
            return kWhite;
        }
        // Stone 4 not in `white` gives kTeamA, stone 9 gives kTeamB, and stone 5 gives kOpen.
        return index == 0 || index == 4 ? kTeamA : index == 9 ? kTeamB : kOpen;
    }
};

struct OutcomeCase {
    const char* name;
    platform::Button& (*button)(wadeway::Wadewayfm&);
    std::set<int> flashing;
};

TEST_F(OutcomeTest, EachOutcomeFlashesItsWinnersNineTimesAndLeavesThemInTheirTeamColours) {
    // Each case flashes the stones of its winners: Team A flashes 0 and 4, Team B flashes 9, and
    // No Winner flashes every won stone.
    const OutcomeCase cases[] = {
        {"Team A Wins", [](wadeway::Wadewayfm& f) -> platform::Button& { return f.btnAWins; }, {0, 4}},
        {"Team B Wins", [](wadeway::Wadewayfm& f) -> platform::Button& { return f.btnBWins; }, {9}},
        {"No Winner", [](wadeway::Wadewayfm& f) -> platform::Button& { return f.btnDraw; }, {0, 4, 9}},
    };
    for (const OutcomeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case leaves the board locked and btnRight hidden, so both are undone first;
        // otherwise the checks after the click would pass trivially.
        form.UnlockBoard();
        form.btnRight.setVisible(true);
        platform.clearRecords();
        const auto start = platform.now();
        // Look at the board in the middle of every half cycle.
        int whiteHalves = 0;
        int colouredHalves = 0;
        // There are 18 half cycles of 600 each, sampled 300 into each half. Half 0 at start+300 is
        // white, half 1 at start+900 shows team colours, and so on alternately.
        for (int half = 0; half < 18; ++half) {
            // `half` is captured by value because the loop variable changes before the callback
            // runs; an ASSERT inside returns only from this lambda.
            platform.at(start + 600 * half + 300, [&, half] {
                const bool white = half % 2 == 0;
                for (int i = 0; i < 23; ++i) {
                    ASSERT_EQ(stone(i).fillColor(), expectedColour(i, white ? c.flashing : std::set<int>{}))
                        << "stone " << i << ", half " << half;
                }
                ++(white ? whiteHalves : colouredHalves);
            });
        }
        c.button(form).click();

        // 18 × 600 = 10800 on the virtual clock, so the click returns only once the flashing has
        // run its full course.
        EXPECT_EQ(platform.now() - start, 18 * 600) << "nine cycles of two Timer4 intervals";
        EXPECT_EQ(whiteHalves, 9);
        EXPECT_EQ(colouredHalves, 9);
        for (int i = 0; i < 23; ++i) {
            EXPECT_EQ(stone(i).fillColor(), expectedColour(i, {})) << i;
        }
        EXPECT_TRUE(boardLocked());
        EXPECT_FALSE(form.btnRight.visible());
        EXPECT_FALSE(form.btnWrong.visible());
        EXPECT_FALSE(form.btnAnswer.visible());
        EXPECT_FALSE(form.Timer4.enabled());
        EXPECT_EQ(commandsOf("MMControl1"), (std::vector<std::string>{"Close", "Open", "Play"}));
        EXPECT_EQ(platform.waveRecordsOf("MMControl1")[4].value,
                  "c:\\program files\\wadeway\\sound files\\applause.wav");
    }
}

TEST_F(OutcomeTest, AfterAnOutcomeNoStoneReactsToAClick) {
    form.UnlockBoard();
    form.btnDraw.click();
    for (int i = 0; i < 23; ++i) {
        EXPECT_FALSE(stone(i).enabled()) << i;
    }
    EXPECT_FALSE(form.btnAWins.enabled());
}

TEST_F(OutcomeTest, StoppingTimer4DuringTheFlashingEndsItAtOnce) {
    form.UnlockBoard();
    // What Another Game does to Timer4, in the third half cycle.
    const auto stop = platform.now() + 1500;
    // 1500 falls inside half 2 (1200 to 1800), which is a white half, so stone 0 is white when
    // Timer4 stops.
    platform.at(stop, [&] { form.Timer4.setEnabled(false); });
    form.btnAWins.click();
    EXPECT_EQ(platform.now(), stop);
    EXPECT_EQ(stone(0).fillColor(), kWhite) << "nothing is painted after the flashing gave up";
    // This is well past the 10800 a full flashing takes, and stone 0 is still white.
    platform.advance(20000);
    EXPECT_EQ(stone(0).fillColor(), kWhite);
}

}  // namespace
