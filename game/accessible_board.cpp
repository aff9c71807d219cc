// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstddef>
#include <string>

#include "game/wadewayfm.h"
#include "platform/component/control_site.h"
#include "platform/text/translation.h"

namespace wadeway {

namespace {

const char* const kStillToPlay = platform::trNoop("Still to play");
const char* const kStoneSelected = platform::trNoop("Selected");
const char* const kWonByTeamA = platform::trNoop("Won by Team A");
const char* const kWonByTeamB = platform::trNoop("Won by Team B");
const char* const kTeamAToPlay = platform::trNoop("Team A to play");
const char* const kTeamBToPlay = platform::trNoop("Team B to play");
// The teams are called A and B in every language, so their letters stay.
const char* const kTeamALetter = "A";
const char* const kTeamBLetter = "B";

}  // namespace

std::string secondsLeftText(int seconds) {
    return platform::fill(platform::tr("%1 seconds left"), {std::to_string(seconds)});
}

void Wadewayfm::connectAccessibility() {
    mnuTeamLetters.onClick = [this] { mnuTeamLetters_Click(); };
    // The lamp says whose turn it is; the panels are read out as they change.
    Lamp1.setAccessibleRole(platform::AccessibleRole::Status);
    QuestionBox.setAccessibleLive(true);
    AnswerBox.setAccessibleLive(true);
    DescribeTurn();
}

// The stones' own properties say who won them; the window knows which one
// is in play. Colour alone tells neither to someone who cannot see it.
void Wadewayfm::DescribeStones() {
    const bool letters = mnuTeamLetters.checked();
    for (std::size_t i = 0; i < RoundButton1.size(); ++i) {
        platform::ControlSite* stone = RoundButton1[i];
        if (stone == nullptr) {
            continue;
        }
        const bool inPlay = StoneInPlay_ && static_cast<std::int16_t>(i) == CurrentStone;
        if (stone->teamAWon()) {
            stone->setAccessibleDescription(platform::tr(kWonByTeamA));
            stone->setBadge(letters ? kTeamALetter : "");
        } else if (stone->teamBWon()) {
            stone->setAccessibleDescription(platform::tr(kWonByTeamB));
            stone->setBadge(letters ? kTeamBLetter : "");
        } else {
            stone->setAccessibleDescription(platform::tr(inPlay ? kStoneSelected : kStillToPlay));
            stone->setBadge("");
        }
        stone->setAccessiblySelected(inPlay);
    }
}

void Wadewayfm::DescribeTurn() {
    Lamp1.setAccessibleName(platform::tr(TeamAToPlay.isTrue() ? kTeamAToPlay : kTeamBToPlay));
}

void Wadewayfm::mnuTeamLetters_Click() {
    mnuTeamLetters.setChecked(!mnuTeamLetters.checked());
    DescribeStones();
}

}  // namespace wadeway
