// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "game/board.h"
#include "game/module1.h"
#include "game/spash.h"
#include "game/wadewayfm.h"
#include "platform/component/component_runtime.h"
#include "platform/component/control_site.h"
#include "platform/headless/headless_platform.h"
#include "platform/ui/dispatch.h"
#include "tests/support/temp_folder.h"

namespace wadeway_test {

// Uniform draws from a fixed seed, with a hook that runs before each draw is
// answered: a test puts a user's action "in the middle" of the shuffle there.
class HookedRandom final : public platform::RandomSource {
  public:
    double next() override {
        ++draws;
        if (beforeDraw) {
            beforeDraw(draws);
        }
        return uniform_(engine_);
    }
    int draws = 0;
    std::function<void(int draw)> beforeDraw;

  private:
    std::mt19937 engine_{20261213};
    std::uniform_real_distribution<double> uniform_{0.0, 1.0};
};

// One question file's lines, joined with CR LF as the writer saves them.
inline std::string questionFileBytes(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const auto& line : lines) {
        bytes += line + "\r\n";
    }
    return bytes;
}

// A question file of `keys` groups ("K1" ...), each with `pairs` pairs and
// counter 1, closed by the end line and the trailer.
inline std::vector<std::string> quizLines(int keys, int pairs = 2) {
    std::vector<std::string> lines;
    for (int k = 1; k <= keys; ++k) {
        lines.push_back("Key=K" + std::to_string(k));
        lines.push_back("Use=1");
        for (int p = 1; p <= pairs; ++p) {
            lines.push_back("K" + std::to_string(k) + " question " + std::to_string(p));
            lines.push_back("K" + std::to_string(k) + " answer " + std::to_string(p));
        }
    }
    lines.push_back("[EndOfFile]");
    lines.push_back("(Please do not delete the line above [EndOfFile])");
    return lines;
}

// The game's main window and splash on the headless platform, with the stones
// from the built control library, a program folder that holds the shipped
// settings file, and question files written on demand.
class GameTest : public ::testing::Test {
  public:
    TempFolder scratch{"wadeway-game"};
    platform::headless::HeadlessPlatform platform;
    HookedRandom random;
    platform::ProgramFolder folder{scratch / "program"};
    platform::com::ComponentRuntime runtime{
        {std::filesystem::path(WADEWAY_BIN_DIR) / platform::com::kManifestFileName,
         scratch / "components.registry"}};
    wadeway::Wadewayfm form{platform, random, folder};
    wadeway::Spash spash{platform};

    void SetUp() override {
        std::string error;
        ASSERT_TRUE(form.CreateStones(wadeway::roundButtonStones(runtime), error)) << error;
        writeSettings(TempFolder::read(std::filesystem::path(WADEWAY_SOURCE_DIR) / "data" / "wadeway.ini"));
        platform.setProgramFolder(&folder);
        // A set-up that keeps failing would retry for ever on the default OK:
        // past a bound, the test fails and the message is answered Cancel.
        platform.whileMessageShown = [this](const platform::MessageBoxRequest& request) {
            if (request.title == "Wadeway error handler" && ++problemMessages > 20) {
                ADD_FAILURE() << "the set-up keeps failing";
                platform.answerMessage(platform::MessageResult::Cancel);
            }
        };
    }
    int problemMessages = 0;

    void writeSettings(const std::string& bytes) { scratch.write("program/wadeway.ini", bytes); }
    // The shipped settings with one text replaced (for example "TeamA=red").
    void changeSetting(const std::string& from, const std::string& to) {
        std::string bytes = TempFolder::read(folder.root() / "wadeway.ini");
        const auto at = bytes.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        writeSettings(bytes.replace(at, from.size(), to));
    }

    // A copy of one of the shipped sample question files, under its own name.
    std::string writeSample(const std::string& name) {
        return scratch
            .write(name, TempFolder::read(std::filesystem::path(WADEWAY_SOURCE_DIR) / "data" / name))
            .string();
    }
    std::string writeQuiz(const std::string& name, const std::vector<std::string>& lines) {
        return scratch.write(name, questionFileBytes(lines)).string();
    }
    void choose(const std::string& path) { platform.answerOpen({false, path}); }
    void cancelOpen() { platform.answerOpen({true, {}}); }

    // Runs `handler` as the user's event, as the event loop would.
    void user(const std::function<void()>& handler) { platform::dispatchEvent(handler); }
    // Starts the program: the splash, then the main window's load and set-up.
    void start() {
        user([&] { wadeway::Main(platform, spash, form); });
    }

    platform::ControlSite& stone(int index) { return *form.RoundButton1.at(static_cast<std::size_t>(index)); }
    std::vector<std::string> captions() {
        std::vector<std::string> out;
        for (platform::ControlSite* s : form.RoundButton1) {
            out.push_back(s->caption());
        }
        return out;
    }
    // The commands and settings given to one player, as "What value".
    std::vector<std::string> playerLog(const std::string& player) {
        std::vector<std::string> out;
        for (const auto& r : platform.waveRecordsOf(player)) {
            out.push_back(r.what + " " + r.value);
        }
        return out;
    }
    // Every setting and command given to any player, as "Player What value".
    std::vector<std::string> allPlayersLog() {
        std::vector<std::string> out;
        for (const auto& r : platform.waveRecords()) {
            out.push_back(r.player + " " + r.what + " " + r.value);
        }
        return out;
    }
    // `command` given to MMControl1 .. MMControl10, in that order.
    static std::vector<std::string> toTheTenPlayers(const std::string& command) {
        std::vector<std::string> out;
        for (int i = 1; i <= 10; ++i) {
            out.push_back("MMControl" + std::to_string(i) + " Command " + command);
        }
        return out;
    }
    bool boardLocked() {
        if (form.btnAWins.enabled() || form.btnBWins.enabled() || form.btnDraw.enabled()) {
            return false;
        }
        for (platform::ControlSite* s : form.RoundButton1) {
            if (s->enabled()) {
                return false;
            }
        }
        return true;
    }
};

}  // namespace wadeway_test
