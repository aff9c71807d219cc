// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/board.h"
#include "game/wadewayfm.h"
#include "platform/component/component_runtime.h"
#include "platform/component/control_site.h"
#include "platform/headless/headless_platform.h"
#include "tests/support/temp_folder.h"

namespace wadeway_test {

// The team colours of these tests, unlike the defaults, so that a stone
// painted from the wrong variable shows.
inline constexpr platform::Color kTeamA = 0x00123456;
inline constexpr platform::Color kTeamB = 0x00654321;
inline constexpr platform::Color kOpen = 0x00ABCDEF;

// The main window with its stones from the built control library, on the
// virtual clock, brought into the states of a game by the steps set-up and
// the stone click take.
class PlayFixture : public ::testing::Test {
  public:  // tables of cases reach the fixture from lambdas
    TempFolder temp{"wadeway-play"};
    platform::headless::HeadlessPlatform platform;
    // Each value pushed is drawn once, in turn; the last one repeats.
    platform::headless::ScriptedRandom random{std::vector<double>{}};
    platform::ProgramFolder folder{temp / "program"};
    platform::com::ComponentRuntime runtime{
        {std::filesystem::path(WADEWAY_BIN_DIR) / platform::com::kManifestFileName,
         temp / "components.registry"}};
    wadeway::Wadewayfm form{platform, random, folder};

    void SetUp() override {
        std::string error;
        ASSERT_TRUE(form.CreateStones(wadeway::roundButtonStones(runtime), error)) << error;
        for (platform::ControlSite* stone : form.RoundButton1) {
            stone->setTag(std::to_string(static_cast<long>(stone->top())));
            stone->setSpare(static_cast<std::int16_t>(stone->left()));
        }
        ready();
    }

    platform::ControlSite& stone(int index) { return *form.RoundButton1.at(static_cast<std::size_t>(index)); }

    // The board as set-up leaves it: locked, painted, Start shown and blinking.
    void ready() {
        form.LockBoard();
        form.SoundTick = platform::kFalse;
        form.FlashTick = platform::kFalse;
        form.SecondsElapsed = 0;
        form.TeamAColor = kTeamA;
        form.TeamBColor = kTeamB;
        form.StoneColor = kOpen;
        form.TimerSeconds = 15;
        form.btnStart.setVisible(true);
        form.btnPauseTimer.setEnabled(false);
        form.btnRight.setVisible(false);
        form.btnWrong.setVisible(false);
        form.btnAnswer.setVisible(false);
        form.Timer5.setEnabled(true);
        form.TimerPaused = platform::kFalse;
        form.AutoJoggle = platform::kFalse;
        form.mnuAutoJog.setChecked(false);
        form.Shape1.setFillColor(kTeamA);
        form.Shape2.setFillColor(kTeamA);
        form.Shape3.setFillColor(kTeamB);
        form.Shape4.setFillColor(kTeamB);
        for (platform::ControlSite* s : form.RoundButton1) {
            s->setFillColor(kOpen);
        }
    }

    // What a click on an open stone does before the countdown's first tick.
    void choose(int index, bool found = true) {
        form.LockBoard();
        form.AnswerBox.setCaption("");
        form.btnPauseTimer.setEnabled(true);
        form.btnAnswer.setVisible(true);
        form.btnRight.setVisible(false);
        form.btnWrong.setVisible(false);
        form.CurrentStone = static_cast<std::int16_t>(index);
        form.CurrentAnswer = found ? "Answer " + std::to_string(index) : "";
        form.Timer1.setEnabled(found);
    }

    // The stone is taken out of play by a right answer for the side to play.
    void win(int index, bool teamA) {
        form.TeamAToPlay = platform::Bool16::of(teamA);
        choose(index);
        form.btnAnswer.click();
        form.btnRight.click();
    }

    bool boardLocked() {
        for (platform::ControlSite* s : form.RoundButton1) {
            if (!s->selected() && s->enabled()) {
                return false;
            }
        }
        return !form.btnAWins.enabled() && !form.btnBWins.enabled() && !form.btnDraw.enabled();
    }
    bool boardUnlocked() {
        for (platform::ControlSite* s : form.RoundButton1) {
            if (s->enabled() == s->selected()) {
                return false;
            }
        }
        return form.btnAWins.enabled() && form.btnBWins.enabled() && form.btnDraw.enabled();
    }
    platform::Color lamp() const { return form.Lamp1.fillColor(); }

    // The commands given to one player, in order.
    std::vector<std::string> commandsOf(const std::string& player) const {
        std::vector<std::string> out;
        for (const auto& r : platform.waveRecordsOf(player)) {
            if (r.what == "Command") {
                out.push_back(r.value);
            }
        }
        return out;
    }
};

}  // namespace wadeway_test
