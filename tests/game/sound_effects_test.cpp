// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/game/game_fixture.h"

namespace {

using wadeway_test::GameTest;
using wadeway_test::quizLines;

// The folder put before each sound file name from the settings.
const std::string kSounds = "C:\\Program Files\\Wadeway\\sound files\\";

// The commands that one player is expected to log for a play. FileName appears only when the
// operation sets the file each time it plays. Players whose file is set during set-up log none.
std::vector<std::string> playSequence(const std::string& fileName = {}) {
    std::vector<std::string> log = {"Notify False", "Wait True", "Shareable False", "DeviceType WaveAudio"};
    if (!fileName.empty()) {
        log.push_back("FileName " + fileName);
    }
    log.insert(log.end(), {"Command Close", "Command Open", "Command Play"});
    return log;
}

// A sound that is cut short: the play commands, then Stop and Close when the wait ends.
std::vector<std::string> cutSequence() {
    auto log = playSequence();
    log.insert(log.end(), {"Command Stop", "Command Close"});
    return log;
}

class SoundTest : public GameTest {
  public:
    void SetUp() override {
        GameTest::SetUp();
        // Sound buttons with the settings file's own files and captions.
        changeSetting("Clapping.wav\r\nClap", "Ding.wav\r\nBell");
        choose(writeQuiz("quiz.txt", quizLines(3)));
        start();
        ASSERT_TRUE(platform.messages().empty());
        platform.clearRecords();
    }
};

// One operation, the player it should drive, the commands expected on that player, and how much
// virtual time the call takes.
struct SoundCase {
    const char* operation;
    std::function<void(wadeway::Wadewayfm&)> run;
    const char* player;
    std::vector<std::string> log;
    platform::headless::VirtualMs pause;  // how long the caller is held
};

// Applause and click share MMControl1 and give it a lower-case file each time. The other players
// play the file set during set-up. The wrong and right sounds hold the caller for 600 ms and are
// then cut.
TEST_F(SoundTest, EachOperationGivesItsPlayerTheSettingsThenTheCommandsInOrderAndNothingWithSoundsOff) {
    const SoundCase cases[] = {
        {"PlayApplause", [](auto& f) { f.PlayApplause(); }, "MMControl1",
         playSequence("c:\\program files\\wadeway\\sound files\\applause.wav"), 0},
        {"PlayClick", [](auto& f) { f.PlayClick(); }, "MMControl1",
         playSequence("c:\\program files\\wadeway\\sound files\\click02.wav"), 0},
        {"PlayTickSound", [](auto& f) { f.PlayTickSound(); }, "MMControl8", playSequence(), 0},
        {"PlayTimeUpSound", [](auto& f) { f.PlayTimeUpSound(); }, "MMControl9", playSequence(), 0},
        {"btnSoundA", [](auto& f) { f.btnSoundA.click(); }, "MMControl2", playSequence(), 0},
        {"btnSoundB", [](auto& f) { f.btnSoundB.click(); }, "MMControl3", playSequence(), 0},
        {"btnSoundC", [](auto& f) { f.btnSoundC.click(); }, "MMControl4", playSequence(), 0},
        {"btnSoundD", [](auto& f) { f.btnSoundD.click(); }, "MMControl5", playSequence(), 0},
        {"PlayWrongSound", [](auto& f) { f.PlayWrongSound(); }, "MMControl6", cutSequence(), 600},
        {"PlayRightSound", [](auto& f) { f.PlayRightSound(); }, "MMControl7", cutSequence(), 600},
    };
    for (const SoundCase& c : cases) {
        // Each case runs once with sounds on and once with them off. With sounds off, no player
        // may be touched and no time may pass.
        for (const bool silent : {false, true}) {
            SCOPED_TRACE(std::string(c.operation) + (silent ? " with sounds off" : ""));
            form.NoSounds = platform::Bool16::of(silent);
            platform.clearRecords();
            const auto before = platform.now();
            user([&] { c.run(form); });

            if (silent) {
                EXPECT_TRUE(platform.waveRecords().empty());
                EXPECT_EQ(platform.now(), before);
                continue;
            }
            EXPECT_EQ(playerLog(c.player), c.log);
            // The total number of records equals this player's log, so no other player received a
            // command.
            EXPECT_EQ(platform.waveRecords().size(), c.log.size()) << "no other player is touched";
            EXPECT_EQ(platform.now() - before, c.pause);
            // For a cut sound, the Stop/Close pair lands at the same moment the caller is
            // released. The timer and its flags are back to rest afterwards.
            if (c.pause > 0) {
                // The sound is cut at the tick that releases the caller.
                EXPECT_EQ(platform.waveRecords().back().at, before + c.pause);
                EXPECT_FALSE(form.Timer4.enabled());
                EXPECT_EQ(form.SoundTick, platform::kFalse);
                EXPECT_FALSE(form.CutSoundPending());
            }
        }
    }
}

// Button B's caption and MMControl6's file come unchanged from the template. Only button A was
// changed in SetUp.
TEST_F(SoundTest, TheSoundButtonsCarryTheSettingsFilesCaptionsAndFiles) {
    EXPECT_EQ(form.btnSoundA.caption(), "Bell");
    EXPECT_EQ(form.MMControl2.fileName(), kSounds + "Ding.wav");
    EXPECT_EQ(form.btnSoundB.caption(), "Laugh");
    EXPECT_EQ(form.MMControl6.fileName(), kSounds + "Burp.wav");
}

// The stop goes to all ten players in order whether sounds are on or off. A button click
// afterwards still plays the normal sequence.
TEST_F(SoundTest, StopTheSoundStopsTheTenPlayersInOrderWhateverTheSettingAndPlayingWorksAfter) {
    for (const bool silent : {false, true}) {
        SCOPED_TRACE(silent ? "sounds off" : "sounds on");
        form.NoSounds = platform::Bool16::of(silent);
        platform.clearRecords();
        user([&] { form.btnStopSound.click(); });
        EXPECT_EQ(allPlayersLog(), toTheTenPlayers("Stop"));
    }
    form.NoSounds = platform::kFalse;
    platform.clearRecords();
    user([&] { form.btnSoundB.click(); });
    EXPECT_EQ(playerLog("MMControl3"), playSequence());
}

// The applause is started first, and the records are cleared after it. An empty log after the
// toggle then means the playing player got no command.
TEST_F(SoundTest, NoSoundsTogglesWithItsCheckMarkAndLeavesAPlayingSoundAlone) {
    user([&] { form.PlayApplause(); });
    platform.clearRecords();
    user([&] { form.mnuNoSound.click(); });
    EXPECT_EQ(form.NoSounds, platform::kTrue);
    EXPECT_TRUE(form.mnuNoSound.checked());
    EXPECT_EQ(form.mnuNoSound.caption(), "&No Sounds");
    EXPECT_TRUE(platform.waveRecords().empty()) << "the applause is not stopped";
    user([&] { form.mnuNoSound.click(); });
    EXPECT_EQ(form.NoSounds, platform::kFalse);
    EXPECT_FALSE(form.mnuNoSound.checked());
}

// "OFF" in capitals still switches sounds off, so the value is read without regard to case.
// Another Game reads the file again, so its setting is applied at each new game.
TEST_F(SoundTest, TheSoundSettingOfTheFileDecidesAtEverySetUp) {
    changeSetting("\r\nSound=on\r\n", "\r\nSound=OFF\r\n");
    choose(writeQuiz("quiz.txt", quizLines(3)));
    user([&] { form.mnuAnotherGame.click(); });
    EXPECT_EQ(form.NoSounds, platform::kTrue);
    EXPECT_TRUE(form.mnuNoSound.checked());
    EXPECT_TRUE(playerLog("MMControl1").empty()) << "no applause with sounds off";

    changeSetting("\r\nSound=OFF\r\n", "\r\nSound=On\r\n");
    user([&] { form.mnuNoSound.click(); });  // the quizmaster's choice lasts only this game
    choose(writeQuiz("quiz.txt", quizLines(3)));
    user([&] { form.mnuAnotherGame.click(); });
    EXPECT_EQ(form.NoSounds, platform::kFalse);
    EXPECT_FALSE(form.mnuNoSound.checked());
}

// The missing file is still set with the folder in front. The play keeps the same 600 ms pause and
// the cut sequence, and no message appears.
TEST_F(SoundTest, AMissingWrongSoundFilePausesJustTheSameAndNothingIsReported) {
    changeSetting("Burp.wav", "NoSuchSound.wav");
    choose(writeQuiz("quiz.txt", quizLines(3)));
    user([&] { form.mnuAnotherGame.click(); });
    ASSERT_EQ(form.MMControl6.fileName(), kSounds + "NoSuchSound.wav");
    platform.clearRecords();

    const auto before = platform.now();
    user([&] { form.PlayWrongSound(); });
    EXPECT_EQ(platform.now() - before, 600);
    EXPECT_EQ(playerLog("MMControl6"), cutSequence());
    EXPECT_TRUE(platform.messages().empty());
}

// One 600 ms tick sets SoundTick and FlashTick together and leaves Timer4 running. The timer is
// disabled again at the end.
TEST_F(SoundTest, EveryTimer4TickSetsBothFlags) {
    form.SoundTick = platform::kFalse;
    form.FlashTick = platform::kFalse;
    form.Timer4.setEnabled(true);
    platform.advance(600);
    EXPECT_EQ(form.SoundTick, platform::kTrue);
    EXPECT_EQ(form.FlashTick, platform::kTrue);
    EXPECT_TRUE(form.Timer4.enabled()) << "the tick does not stop its timer";
    form.Timer4.setEnabled(false);
}

// The right sound starts at "before" and is interrupted at +300 ms. Another Game ends the wait at
// 300. A second wrong sound waits its own 600 ms from 300, giving 900. Stop and a sound button
// leave the full 600.
TEST_F(SoundTest, EveryCutSoundWaitEndsWhenAnotherCommandCutsInDuringIt) {
    struct Case {
        const char* name;
        std::function<void(wadeway::Wadewayfm&)> during;
        platform::headless::VirtualMs pause;
    };
    const Case cases[] = {
        // Another Game stops Timer4: no tick could come, so the wait ends at once.
        {"Another Game", [](auto& f) { f.mnuAnotherGame.click(); }, 300},
        // A second cut sound waits for its own tick and takes the first one's with it.
        {"a second wrong sound", [](auto& f) { f.PlayWrongSound(); }, 900},
        {"Stop the sound", [](auto& f) { f.btnStopSound.click(); }, 600},
        {"a sound button", [](auto& f) { f.btnSoundD.click(); }, 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        choose(writeQuiz("quiz.txt", quizLines(3)));
        const auto before = platform.now();
        // This action runs 300 virtual ms into the right sound's 600 ms wait.
        platform.at(before + 300, [&] { c.during(form); });
        user([&] { form.PlayRightSound(); });
        EXPECT_EQ(platform.now() - before, c.pause);
        EXPECT_FALSE(form.CutSoundPending());
        EXPECT_FALSE(form.Timer4.enabled());
        EXPECT_EQ(form.SoundTick, platform::kFalse);
        platform.advance(1000);  // let a scheduled action that did not run go
    }
}

// None of the play operations use MMControl10. It logs only the single Stop that the stop button
// sends.
TEST_F(SoundTest, TheTenthPlayerOnlyEverStopsAndCloses) {
    user([&] {
        form.PlayApplause();
        form.PlayClick();
        form.PlayTickSound();
        form.PlayTimeUpSound();
        form.btnSoundA.click();
        form.PlayRightSound();
        form.PlayWrongSound();
        form.btnStopSound.click();
    });
    EXPECT_EQ(playerLog("MMControl10"), (std::vector<std::string>{"Command Stop"}));
}

}  // namespace
