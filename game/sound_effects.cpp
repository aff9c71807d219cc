// SPDX-License-Identifier: GPL-3.0-or-later
#include <string>

#include "game/wadewayfm.h"

namespace wadeway {

namespace {

const std::string kApplauseFile = "c:\\program files\\wadeway\\sound files\\applause.wav";
const std::string kClickFile = "c:\\program files\\wadeway\\sound files\\click02.wav";

}  // namespace

void Wadewayfm::playSound(platform::MultimediaControl& player, const std::string* fileName) {
    if (NoSounds.isTrue()) {
        return;
    }
    player.playSequence(fileName);
}

// Applause and the click share MMControl1, so each cuts the other.
void Wadewayfm::PlayApplause() {
    playSound(MMControl1, &kApplauseFile);
}

void Wadewayfm::PlayClick() {
    playSound(MMControl1, &kClickFile);
}

void Wadewayfm::PlayTickSound() {
    playSound(MMControl8);
}

void Wadewayfm::PlayTimeUpSound() {
    playSound(MMControl9);
}

void Wadewayfm::PlayRightSound() {
    playCutSound(MMControl7);
}

void Wadewayfm::PlayWrongSound() {
    playCutSound(MMControl6);
}

void Wadewayfm::playCutSound(platform::MultimediaControl& player) {
    if (NoSounds.isTrue()) {
        return;
    }
    CutSoundPending_ = true;
    Timer4.setEnabled(true);
    player.playSequence();
    // The pause lasts until Timer4's first tick. Whoever stops Timer4 under
    // this wait (Another Game) ends it too: no tick could come any more.
    waitForTick(SoundTick, Timer4);
    Timer4.setEnabled(false);
    player.setCommand("Stop");
    player.setCommand("Close");
    CutSoundPending_ = false;
}

void Wadewayfm::btnSoundA_Click() {
    playSound(MMControl2);
}

void Wadewayfm::btnSoundB_Click() {
    playSound(MMControl3);
}

void Wadewayfm::btnSoundC_Click() {
    playSound(MMControl4);
}

void Wadewayfm::btnSoundD_Click() {
    playSound(MMControl5);
}

// Silences every player of this window, whatever the sound setting; the
// players stay open, so the next play of each works as usual.
void Wadewayfm::btnStopSound_Click() {
    for (int i = 1; i <= 10; ++i) {
        MMControl[static_cast<std::size_t>(i)]->setCommand("Stop");
    }
}

void Wadewayfm::mnuNoSound_Click() {
    NoSounds = platform::Bool16::of(!NoSounds.isTrue());
    mnuNoSound.setChecked(NoSounds.isTrue());
}

// Paces both the right and wrong sounds and the outcome flashing.
void Wadewayfm::Timer4_Timer() {
    SoundTick = platform::kTrue;
    FlashTick = platform::kTrue;
}

void Wadewayfm::Quit() {
    SaveQuestionFile();
    CloseQuizmasterView();
    platform_.endProgram();
}

}  // namespace wadeway
