// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/wadewayfm.h"
#include "platform/component/control_site.h"

namespace wadeway {

void Wadewayfm::LockBoard() {
    btnAWins.setEnabled(false);
    btnBWins.setEnabled(false);
    btnDraw.setEnabled(false);
    for (platform::ControlSite* stone : RoundButton1) {
        if (stone != nullptr) {
            stone->setEnabled(false);
        }
    }
    StoneInPlay_ = false;
    DescribeStones();
}

void Wadewayfm::UnlockBoard() {
    btnAWins.setEnabled(true);
    btnBWins.setEnabled(true);
    btnDraw.setEnabled(true);
    // A won stone stays out of play for the rest of the game.
    for (platform::ControlSite* stone : RoundButton1) {
        if (stone != nullptr && !stone->selected()) {
            stone->setEnabled(true);
        }
    }
    StoneInPlay_ = false;
    DescribeStones();
}

}  // namespace wadeway
