// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstddef>
#include <string>

#include "game/wadewayfm.h"
#include "platform/component/control_site.h"
#include "platform/text/translation.h"

namespace wadeway {

using platform::Bool16;
using platform::kFalse;
using platform::kTrue;

namespace {

// Start always opens the game on the centre stone.
constexpr std::int16_t kCentreStone = 11;

const char* const kTimeIsUp = platform::trNoop("Time is up");
const char* const kTeamAWinsStone = platform::trNoop("Team A wins stone %1");
const char* const kTeamBWinsStone = platform::trNoop("Team B wins stone %1");
const char* const kStoneStaysOpen = platform::trNoop("Wrong, stone %1 stays open");

// The seconds left that are read out: every second would leave no room to
// hear anything else.
bool spokenSecondsLeft(int seconds) {
    return seconds == 10 || seconds == 5;
}

}  // namespace

void Wadewayfm::connectPlay() {
    btnStart.onClick = [this] { btnStart_Click(); };
    Timer1.onTick = [this] { Timer1_Timer(); };
    Timer3.onTick = [this] { Timer3_Timer(); };
    Timer5.onTick = [this] { Timer5_Timer(); };
    btnPauseTimer.onClick = [this] { btnPauseTimer_Click(); };
    btnAnswer.onClick = [this] { btnAnswer_Click(); };
    btnRight.onClick = [this] { btnRight_Click(); };
    btnWrong.onClick = [this] { btnWrong_Click(); };
    btnAWins.onClick = [this] { btnAWins_Click(); };
    btnBWins.onClick = [this] { btnBWins_Click(); };
    btnDraw.onClick = [this] { btnDraw_Click(); };
    mnuJoggle.onClick = [this] { mnuJoggle_Click(); };
    mnuUnJoggle.onClick = [this] { mnuUnJoggle_Click(); };
    mnuAutoJog.onClick = [this] { mnuAutoJog_Click(); };
}

platform::Color Wadewayfm::playingColor() const {
    return TeamAToPlay.isTrue() ? TeamAColor : TeamBColor;
}

void Wadewayfm::flipTurn() {
    TeamAToPlay = Bool16::of(!TeamAToPlay.isTrue());
    Lamp1.setFillColor(playingColor());
}

void Wadewayfm::passTurn() {
    flipTurn();
    DescribeTurn();
}

bool Wadewayfm::waitForTick(Bool16& flag, const platform::Timer& timer) {
    // The platform stops the timers of a closed window; the window's own
    // state is checked as well, so that no tick is awaited that its timer
    // could no longer deliver.
    while (!flag.isTrue() && timer.enabled() && !unloaded()) {
        platform_.events().processEvents();
    }
    // A tick that came in the same batch as the stop does not count: whoever
    // stopped the timer has taken the board over.
    const bool ticked = flag.isTrue() && timer.enabled();
    flag = kFalse;
    return ticked;
}

void Wadewayfm::btnStart_Click() {
    btnStart.setVisible(false);
    mnuReset.setEnabled(false);
    Timer5.setEnabled(false);

    // The random source was seeded from the clock when the program started.
    const int flips = 15 + static_cast<int>(31 * random_.next());
    StartTick = kFalse;
    Timer3.setInterval(250);
    // Each flip shows the other team on the centre stone and the lamp; the
    // side showing when the flips run out plays first.
    for (int i = 0; i < flips; ++i) {
        Timer3.setEnabled(true);
        const bool ticked = waitForTick(StartTick, Timer3);
        Timer3.setEnabled(false);
        if (!ticked) {
            return;  // Another Game stopped the draw; its new board waits for Start
        }
        flipTurn();
        RoundButton1.at(kCentreStone)->setFillColor(playingColor());
    }
    // Only the side the draw stopped on is said, not every flip.
    AnnounceTurn();
    RoundButton1_Click(kCentreStone);
}

void Wadewayfm::Timer1_Timer() {
    ++SecondsElapsed;
    const int secondsLeft = TimerSeconds - SecondsElapsed;
    AnswerBox.setCaption(std::to_string(secondsLeft));
    AnswerBox.setAccessibleName(secondsLeftText(secondsLeft));
    if (spokenSecondsLeft(secondsLeft) && SecondsElapsed < TimerSeconds) {
        AnswerBox.announce(AnswerBox.accessibleName());
    }
    PlayTickSound();
    platform::ControlSite& stone = *RoundButton1.at(static_cast<std::size_t>(CurrentStone));
    if (SecondsElapsed < TimerSeconds) {
        TimerBlink = Bool16::of(!TimerBlink.isTrue());
        stone.setFillColor(TimerBlink.isTrue() ? StoneColor : playingColor());
        return;
    }
    // Time is up: the stone stays open and the other side may answer the
    // same question or choose another stone.
    PlayTimeUpSound();
    AnswerBox.announce(platform::tr(kTimeIsUp));
    UnlockBoard();
    stone.setFillColor(StoneColor);
    Timer1.setEnabled(false);
    btnPauseTimer.setEnabled(false);
    SecondsElapsed = 0;
    passTurn();
    AnnounceTurn();
}

void Wadewayfm::Timer3_Timer() {
    StartTick = kTrue;
}

void Wadewayfm::Timer5_Timer() {
    StartBlink = Bool16::of(!StartBlink.isTrue());
    btnStart.setBackColor(StartBlink.isTrue() ? TeamAColor : TeamBColor);
}

// The countdown resumes where it stopped; the next tick comes a full second
// after Restart, since enabling the timer starts its interval afresh.
void Wadewayfm::btnPauseTimer_Click() {
    TimerPaused = Bool16::of(!TimerPaused.isTrue());
    if (TimerPaused.isTrue()) {
        Timer1.setEnabled(false);
        btnPauseTimer.setCaption(platform::tr("Restart"));
    } else {
        Timer1.setEnabled(true);
        btnPauseTimer.setCaption(platform::tr("Pause Timer"));
    }
}

void Wadewayfm::btnAnswer_Click() {
    // The tick stops whatever the sound setting: it may have started before
    // the sounds were switched off.
    MMControl8.setCommand("stop");
    AnswerBox.setCaption(CurrentAnswer);
    AnswerBox.announce(CurrentAnswer);
    SecondsElapsed = 0;
    Timer1.setEnabled(false);
    btnPauseTimer.setEnabled(false);
    btnPauseTimer.setCaption(platform::tr("Pause Timer"));
    TimerPaused = kFalse;
    btnRight.setVisible(true);
    btnWrong.setVisible(true);
}

// The opening steps that Right and Wrong share: the verdict's sound with its
// pause, then the judging buttons put away. False when the verdict must not
// go on.
bool Wadewayfm::openVerdict(void (Wadewayfm::*playSound)(), platform::Button& pressed,
                            platform::Button& other) {
    // A second verdict during the sound's pause would wait on the same tick
    // and leave the first wait without one.
    if (CutSoundPending()) {
        return false;
    }
    (this->*playSound)();
    // Another Game or an outcome taken during the pause has put the judging
    // buttons away, or the window was closed: the verdict belongs to a play
    // that is over.
    if (unloaded() || !pressed.visible()) {
        return false;
    }
    btnAnswer.setVisible(false);
    other.setVisible(false);
    Timer1.setEnabled(false);
    SecondsElapsed = 0;
    return true;
}

// The closing steps that Right and Wrong share: the board opens for the next
// play, and with Auto Joggle on, is joggled.
void Wadewayfm::closeVerdict() {
    btnPauseTimer.setEnabled(false);
    UnlockBoard();
    if (AutoJoggle.isTrue()) {
        mnuJoggle_Click();
    }
}

void Wadewayfm::btnRight_Click() {
    if (!openVerdict(&Wadewayfm::PlayRightSound, btnRight, btnWrong)) {
        return;
    }
    // The stone takes the colour of the playing side's bank and is won for
    // good: it stays out of play until Another Game.
    platform::ControlSite& stone = *RoundButton1.at(static_cast<std::size_t>(CurrentStone));
    if (TeamAToPlay.isTrue()) {
        stone.setFillColor(Shape1.fillColor());
        stone.setTeamAWon(true);
    } else {
        stone.setFillColor(Shape3.fillColor());
        stone.setTeamBWon(true);
    }
    stone.announce(platform::fill(platform::tr(TeamAToPlay.isTrue() ? kTeamAWinsStone : kTeamBWinsStone),
                                  {stone.caption()}));
    stone.setSelected(true);
    // A stone won after a time-up was unlocked with the rest; unlocking
    // passes won stones by, so it would stay enabled for the rest of the game.
    stone.setEnabled(false);

    // Without Alternate the side that answered right plays again.
    if (mnuAlternate.checked()) {
        passTurn();
    }
    closeVerdict();
    AnnounceTurn();
}

void Wadewayfm::btnWrong_Click() {
    if (!openVerdict(&Wadewayfm::PlayWrongSound, btnWrong, btnRight)) {
        return;
    }
    // A wrong answer always passes the turn; the stone stays open.
    platform::ControlSite& stone = *RoundButton1.at(static_cast<std::size_t>(CurrentStone));
    stone.announce(platform::fill(platform::tr(kStoneStaysOpen), {stone.caption()}));
    passTurn();
    stone.setFillColor(StoneColor);
    closeVerdict();
    AnnounceTurn();
}

}  // namespace wadeway
