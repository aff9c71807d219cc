// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/wadewayfm.h"
#include "platform/component/control_site.h"

namespace wadeway {

namespace {

constexpr int kFlashCycles = 9;

}  // namespace

void Wadewayfm::btnAWins_Click() {
    celebrate(Outcome::TeamAWins);
}

void Wadewayfm::btnBWins_Click() {
    celebrate(Outcome::TeamBWins);
}

void Wadewayfm::btnDraw_Click() {
    celebrate(Outcome::NoWinner);
}

// Ends the game: the board locks, applause plays and the stones of the
// winners (of both teams when nobody won) flash white and back nine times,
// each half for one Timer4 interval. Nothing is scored or recorded.
void Wadewayfm::celebrate(Outcome outcome) {
    btnRight.setVisible(false);
    btnWrong.setVisible(false);
    btnAnswer.setVisible(false);
    LockBoard();
    PlayApplause();

    auto flashes = [outcome](platform::ControlSite& stone) {
        switch (outcome) {
            case Outcome::TeamAWins:
                return stone.teamAWon();
            case Outcome::TeamBWins:
                return stone.teamBWon();
            case Outcome::NoWinner:
                return stone.selected();
        }
        return false;
    };
    auto recolour = [this, outcome](platform::ControlSite& stone) {
        if (outcome != Outcome::TeamBWins && stone.teamAWon()) {
            stone.setFillColor(TeamAColor);
        }
        if (outcome != Outcome::TeamAWins && stone.teamBWon()) {
            stone.setFillColor(TeamBColor);
        }
    };

    // The tick of an earlier right or wrong sound set FlashTick too; left
    // set, it would cut the first white half to nothing.
    FlashTick = platform::kFalse;
    for (int cycle = 0; cycle < kFlashCycles; ++cycle) {
        Timer4.setEnabled(true);
        for (platform::ControlSite* stone : RoundButton1) {
            if (stone != nullptr && flashes(*stone)) {
                stone->setFillColor(platform::kWhite);
            }
        }
        // Another Game stops Timer4 and paints a fresh board: the flashing
        // ends at once rather than flash the new game's stones.
        if (!waitForTick(FlashTick, Timer4)) {
            return;
        }
        Timer4.setEnabled(true);
        for (platform::ControlSite* stone : RoundButton1) {
            if (stone != nullptr) {
                recolour(*stone);
            }
        }
        if (!waitForTick(FlashTick, Timer4)) {
            return;
        }
        Timer4.setEnabled(false);
    }
}

}  // namespace wadeway
