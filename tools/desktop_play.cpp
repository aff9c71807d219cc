// SPDX-License-Identifier: GPL-3.0-or-later
// Plays the browser end-to-end test's game on the desktop game's logic (the
// headless platform, the stones from the built control library) and writes
// the question file as the desktop game leaves it, for the test to compare
// byte for byte with the file the page offers for download.
//
// The moves: the file chosen, Start (the centre stone's question), Get Answer,
// Right; a click on an open stone with the second key, Get Answer, Right;
// Another Game on the same file; Quit. The question file only changes by the
// keys asked, so the board is laid out again from successive seeds until the
// centre stone carries the key the page showed there.
//
// Usage: desktop_play <settings file> <question file> <centre key> <clicked key> <out file>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "game/board.h"
#include "game/module1.h"
#include "game/spash.h"
#include "game/wadewayfm.h"
#include "platform/component/component_runtime.h"
#include "platform/component/control_site.h"
#include "platform/files/program_folder.h"
#include "platform/headless/headless_platform.h"
#include "platform/ui/dispatch.h"
#include "tests/support/temp_folder.h"

namespace {

// The stone whose question Start asks.
constexpr std::size_t kCentreStone = 11;

class SeededRandom final : public platform::RandomSource {
  public:
    explicit SeededRandom(unsigned seed) : engine_(seed) {}
    double next() override { return uniform_(engine_); }

  private:
    std::mt19937 engine_;
    std::uniform_real_distribution<double> uniform_{0.0, 1.0};
};

std::string keyOf(const std::string& caption) {
    const auto bracket = caption.find(" (");
    return bracket == std::string::npos ? caption : caption.substr(0, bracket);
}

std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeAll(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

enum class Played { Done, OtherCentre, Failed };

Played play(unsigned seed, const std::string& settings, const std::string& quizBytes,
            const std::string& quizName, const std::string& centreKey, const std::string& clickedKey,
            std::string& result) {
    wadeway_test::TempFolder scratch{"wadeway-desktop-play"};
    std::filesystem::create_directories(scratch / "program");
    writeAll(scratch / "program" / "wadeway.ini", settings);
    const std::filesystem::path quiz = scratch / quizName;
    writeAll(quiz, quizBytes);

    platform::headless::HeadlessPlatform platform;
    SeededRandom random{seed};
    platform::ProgramFolder folder{scratch / "program"};
    platform::com::ComponentRuntime runtime;
    wadeway::Wadewayfm form{platform, random, folder};
    wadeway::Spash spash{platform};
    platform.setProgramFolder(&folder);
    std::string error;
    if (!form.CreateStones(wadeway::roundButtonStones(runtime), error)) {
        std::fprintf(stderr, "the stones cannot be created: %s\n", error.c_str());
        return Played::Failed;
    }
    platform.answerOpen({false, quiz.string()});
    platform::dispatchEvent([&] { wadeway::Main(platform, spash, form); });
    if (!form.btnStart.visible()) {
        std::fprintf(stderr, "the game did not set up with %s\n", quiz.string().c_str());
        return Played::Failed;
    }
    if (keyOf(form.RoundButton1.at(kCentreStone)->caption()) != centreKey) {
        return Played::OtherCentre;
    }
    form.btnStart.click();
    form.btnAnswer.click();
    form.btnRight.click();

    platform::ControlSite* stone = nullptr;
    for (platform::ControlSite* s : form.RoundButton1) {
        if (!s->selected() && keyOf(s->caption()) == clickedKey) {
            stone = s;
            break;
        }
    }
    if (stone == nullptr) {
        std::fprintf(stderr, "no open stone carries the key %s\n", clickedKey.c_str());
        return Played::Failed;
    }
    const platform::TwipsRect box = stone->label().box();
    stone->clickAt(box.left + box.width / 2, box.top + box.height / 2);
    form.btnAnswer.click();
    form.btnRight.click();

    platform.answerOpen({false, quiz.string()});
    form.mnuAnotherGame.click();
    platform::dispatchEvent([&] { form.Quitbtn.click(); });
    if (!platform.programEnded()) {
        std::fprintf(stderr, "Quit did not end the game\n");
        return Played::Failed;
    }
    result = readAll(quiz);
    return Played::Done;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(
            stderr,
            "usage: desktop_play <settings file> <question file> <centre key> <clicked key> <out file>\n");
        return 2;
    }
    const std::filesystem::path quiz = argv[2];
    const std::string settings = readAll(argv[1]);
    const std::string quizBytes = readAll(quiz);
    for (unsigned seed = 1; seed <= 2000; ++seed) {
        std::string result;
        switch (play(seed, settings, quizBytes, quiz.filename().string(), argv[3], argv[4], result)) {
            case Played::Done:
                writeAll(argv[5], result);
                return 0;
            case Played::Failed:
                return 1;
            case Played::OtherCentre:
                break;
        }
    }
    std::fprintf(stderr, "no board put the key %s on the centre stone\n", argv[3]);
    return 1;
}
