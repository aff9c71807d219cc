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
const char* const kStonesHeld = platform::trNoop("Team A holds %1 stones, Team B holds %2");
// The teams are called A and B in every language, so their letters stay.
const char* const kTeamALetter = "A";
const char* const kTeamBLetter = "B";

}  // namespace

std::string secondsLeftText(int seconds) {
    return platform::fill(platform::tr("%1 seconds left"), {std::to_string(seconds)});
}

void Wadewayfm::connectAccessibility() {
    mnuTeamLetters.onClick = [this] { mnuTeamLetters_Click(); };
    // The lamp says whose turn it is; the question is read out as it is
    // asked. The answer panel counts down every second, which would drown
    // everything else: the turn flow says what of it is to be heard.
    Lamp1.setAccessibleRole(platform::AccessibleRole::Status);
    QuestionBox.setAccessibleLive(true);
    // The spacer at the start of the menu bar is only to be seen.
    mnuNoName.setAccessibleRole(platform::AccessibleRole::None);
    for (platform::MenuItem* toggle : {&mnuNoSound, &mnuAutoJog, &mnuAlternate, &mnuTeamLetters}) {
        toggle->setCheckable(true);
    }
    DescribeTurn();
}

void Wadewayfm::DescribeFocusOrder() {
    const platform::Control* board = RoundButton1[0];
    // Start: the draw runs and a question follows; the board is locked till
    // the verdict, so the focus rests until Get Answer comes up.
    setFocusSuccessors(btnStart, {board, &btnAnswer});
    // Get Answer disables the timer's button before it shows Right: the
    // verdict is next. A time-up opens the board first.
    setFocusSuccessors(btnPauseTimer, {&btnRight, board});
    setFocusSuccessors(btnAnswer, {board});
    setFocusSuccessors(btnRight, {board, &btnAnswer});
    setFocusSuccessors(btnWrong, {board, &btnAnswer});
    // A stone chosen, or a game ended, locks the board: its question's Get
    // Answer is next, and after an outcome nothing on the board is.
    for (platform::Control* locked : {static_cast<platform::Control*>(&btnAWins),
                                      static_cast<platform::Control*>(&btnBWins),
                                      static_cast<platform::Control*>(&btnDraw)}) {
        setFocusSuccessors(*locked, {&btnAnswer});
    }
    for (platform::ControlSite* stone : RoundButton1) {
        if (stone != nullptr) {
            setFocusSuccessors(*stone, {&btnAnswer});
        }
    }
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
    DescribeTurn();
}

void Wadewayfm::DescribeTurn() {
    int teamA = 0;
    int teamB = 0;
    for (platform::ControlSite* stone : RoundButton1) {
        teamA += stone != nullptr && stone->teamAWon() ? 1 : 0;
        teamB += stone != nullptr && stone->teamBWon() ? 1 : 0;
    }
    Lamp1.setAccessibleName(platform::tr(TeamAToPlay.isTrue() ? kTeamAToPlay : kTeamBToPlay));
    Lamp1.setAccessibleDescription(
        platform::fill(platform::tr(kStonesHeld), {std::to_string(teamA), std::to_string(teamB)}));
}

void Wadewayfm::AnnounceTurn() {
    DescribeTurn();
    Lamp1.announce(Lamp1.accessibleName());
}

void Wadewayfm::mnuTeamLetters_Click() {
    mnuTeamLetters.setChecked(!mnuTeamLetters.checked());
    DescribeStones();
}

}  // namespace wadeway
