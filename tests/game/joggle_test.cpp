// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <vector>

#include "tests/game/play_fixture.h"

namespace {

class JoggleTest : public wadeway_test::PlayFixture {
  protected:
    platform::TwipsRect home(int i) { return wadeway::Wadewayfm::stoneHome(i); }
};

// The expected steps agree with a whole-number step of floor(r * 250) - 125, which ranges from
// -125 to 124. For example, r = 0.123 gives floor(30.75) - 125 = -95, and r = 0.9999 gives 249 -
// 125 = 124.
TEST_F(JoggleTest, OpenStonesStepAWholeNumberWithinBoundsFromWhereTheyStandAndWonStonesStay) {
    struct Case {
        double r;
        float step;
    };
    win(3, true);
    win(17, false);
    // One pushed value is expected to answer every draw of the click, because every open stone
    // must move by the same step on both axes.
    for (const Case c : {Case{0.0, -125}, Case{0.5, 0}, Case{0.9999, 124}, Case{0.123, -95}}) {
        SCOPED_TRACE(c.r);
        std::vector<platform::TwipsRect> before;
        // Positions are read fresh for each case, so each step is checked from wherever the
        // earlier cases left the stones, not from home.
        for (int i = 0; i < 23; ++i) {
            before.push_back(stone(i).rect());
        }
        random.push(c.r);
        form.mnuJoggle.click();
        for (int i = 0; i < 23; ++i) {
            // Stones 3 and 17 were won above, and they must not move in any case.
            const bool won = i == 3 || i == 17;
            EXPECT_EQ(stone(i).top(), before[i].top + (won ? 0 : c.step)) << i;
            EXPECT_EQ(stone(i).left(), before[i].left + (won ? 0 : c.step)) << i;
        }
    }
}

// The three pushed values are drawn in order: stone 0's top (0.0 gives -125), stone 0's left
// (0.9999 gives +124), then stone 1's top (0.5 gives 0).
TEST_F(JoggleTest, EachStoneDrawsItsDownStepBeforeItsAcrossStep) {
    random.push(0.0);
    random.push(0.9999);
    random.push(0.5);
    form.mnuJoggle.click();
    EXPECT_EQ(stone(0).top(), home(0).top - 125);
    EXPECT_EQ(stone(0).left(), home(0).left + 124);
    EXPECT_EQ(stone(1).top(), home(1).top);
}

TEST_F(JoggleTest, UnJoggleBringsEveryStoneBackExactlyAfterRepeatedJoggles) {
    win(6, true);
    random.push(0.0);
    form.mnuJoggle.click();
    form.mnuJoggle.click();
    // Two clicks with 0.0 move stone 0 up by 125 twice.
    EXPECT_EQ(stone(0).top(), home(0).top - 250) << "joggles add up";
    stone(6).setTop(12.5f);  // a won stone moved while it was still open
    // UnJoggle must restore every stone's exact home rect, the moved won stone 6 included, rather
    // than undo the joggles step by step.
    form.mnuUnJoggle.click();
    for (int i = 0; i < 23; ++i) {
        EXPECT_EQ(stone(i).rect(), home(i)) << i;
    }
}

TEST_F(JoggleTest, AutoJoggleTogglesWithItsCheckMark) {
    // One click sets both the AutoJoggle flag and the check mark, and a second click clears both.
    form.mnuAutoJog.click();
    EXPECT_TRUE(form.AutoJoggle.isTrue());
    EXPECT_TRUE(form.mnuAutoJog.checked());
    form.mnuAutoJog.click();
    EXPECT_FALSE(form.AutoJoggle.isTrue());
    EXPECT_FALSE(form.mnuAutoJog.checked());
}

TEST_F(JoggleTest, AutoJoggleMovesTheBoardAfterRightAndWrongButNotAfterTimeUp) {
    struct Case {
        const char* name;
        void (*end)(JoggleTest&);
        bool moves;
    };
    const Case cases[] = {
        {"Right", [](JoggleTest& t) { t.form.btnRight.click(); }, true},
        {"Wrong", [](JoggleTest& t) { t.form.btnWrong.click(); }, true},
        {"time-up", [](JoggleTest& t) { t.platform.advance(15000); }, false},
    };
    form.mnuAutoJog.click();
    random.push(0.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from home, so the expected tops are home minus 125 or home itself.
        form.mnuUnJoggle.click();
        stone(20).setSelected(false);
        choose(20);
        // Only Right and Wrong show the answer first; the time-up case ends while the question is
        // still open.
        if (c.moves) {
            form.btnAnswer.click();
        }
        c.end(*this);
        // Whether stone 20 ended selected decides its expectation: a won stone stays home, and
        // otherwise it moved 125 with the rest.
        const bool won = stone(20).selected();
        EXPECT_EQ(stone(20).top(), home(20).top - (c.moves && !won ? 125 : 0)) << "the stone just won stays";
        EXPECT_EQ(stone(21).top(), home(21).top - (c.moves ? 125 : 0));
        EXPECT_EQ(stone(21).enabled(), true) << "the board was unlocked first";
    }
}

}  // namespace
