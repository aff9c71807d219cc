// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstdlib>

#include "game/wadewayfm.h"
#include "platform/component/control_site.h"

namespace wadeway {

namespace {

// A whole number of twips from -125 to 124.
float joggleStep(platform::RandomSource& random) {
    return static_cast<float>(static_cast<int>(250 * random.next()) - 125);
}

}  // namespace

// Every stone not yet won steps a little from where it stands now, so
// repeated joggles add up. Won stones keep their place and draw no numbers.
void Wadewayfm::mnuJoggle_Click() {
    // The random source was seeded from the clock when the program started.
    for (platform::ControlSite* stone : RoundButton1) {
        if (stone == nullptr || stone->selected()) {
            continue;
        }
        stone->setTop(stone->top() + joggleStep(random_));
        stone->setLeft(stone->left() + joggleStep(random_));
    }
}

// Every stone, won or not, goes back to the home the window's load stored in
// it: the top as text in its Tag, the left in its Spare property.
void Wadewayfm::mnuUnJoggle_Click() {
    for (platform::ControlSite* stone : RoundButton1) {
        if (stone == nullptr) {
            continue;
        }
        stone->setTop(std::strtof(stone->tag().c_str(), nullptr));
        stone->setLeft(static_cast<float>(stone->spare()));
    }
}

void Wadewayfm::mnuAutoJog_Click() {
    AutoJoggle = platform::Bool16::of(!AutoJoggle.isTrue());
    mnuAutoJog.setChecked(!mnuAutoJog.checked());
}

}  // namespace wadeway
