// SPDX-License-Identifier: GPL-3.0-or-later
// How long a quizmaster waits at the largest question file: the whole set-up
// (settings, both passes over the file, shuffle, labels) and a stone click
// that looks up the file's last key, on Qt's loop beside the headless loop.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/anchored.h"
#include "bench/largest_question_file.h"
#include "game/board.h"
#include "game/question_file.h"
#include "game/wadewayfm.h"
#include "platform/component/component_runtime.h"
#include "platform/component/control_site.h"
#include "platform/events/clock_random.h"
#include "platform/files/atomic_save.h"
#include "platform/files/program_folder.h"
#include "platform/headless/headless_platform.h"
#include "platform/qt/qt_platform.h"
#include "platform/ui/dispatch.h"

namespace fs = std::filesystem;

namespace {

class Scratch {
  public:
    Scratch() {
        std::string pattern = (fs::temp_directory_path() / "wadeway-setup-bench-XXXXXX").string();
        root = ::mkdtemp(pattern.data());
        fs::create_directories(root / "program");
        fs::copy_file(fs::path(WADEWAY_SOURCE_DIR) / "data" / "wadeway.ini",
                      root / "program" / "wadeway.ini");
        quiz = root / "largest.txt";
        platform::replaceTextFile(quiz, bench::largestPlayableFile());
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    fs::path root;
    fs::path quiz;
};

// The Qt platform with the Open dialog answered at once, so that only the
// game's own work is timed.
class AnsweredQtPlatform final : public platform::Platform {
  public:
    AnsweredQtPlatform(platform::qt::QtPlatform& qt, const fs::path& file) : qt_(qt), file_(file.string()) {}
    platform::EventLoop& events() override { return qt_.events(); }
    platform::TimerService& timers() override { return qt_.timers(); }
    void show(platform::Window& w) override { qt_.show(w); }
    void hide(platform::Window& w) override { qt_.hide(w); }
    void unload(platform::Window& w) override { qt_.unload(w); }
    platform::MessageResult messageBox(const platform::MessageBoxRequest& r) override {
        return qt_.messageBox(r);
    }
    std::string inputBox(const platform::InputBoxRequest& r) override { return qt_.inputBox(r); }
    platform::OpenDialogResult showOpen(const platform::OpenDialogRequest&) override {
        return {false, file_};
    }
    std::unique_ptr<platform::WaveDevice> createWaveDevice(const std::string& name) override {
        return qt_.createWaveDevice(name);
    }
    void showHelp(platform::Window* owner, const std::string& file, int command,
                  std::intptr_t data) override {
        qt_.showHelp(owner, file, command, data);
    }
    platform::StartResult startProgram(const std::string& commandLine) override {
        return qt_.startProgram(commandLine);
    }
    [[noreturn]] void endProgram() override { qt_.endProgram(); }

  private:
    platform::qt::QtPlatform& qt_;
    std::string file_;
};

// The game window on `platform`, with its stones from the built library.
struct Game {
    Game(platform::Platform& platform, const Scratch& scratch)
        : folder(scratch.root / "program"),
          runtime({fs::path(WADEWAY_BIN_DIR) / platform::com::kManifestFileName,
                   scratch.root / "components.registry"}),
          form(platform, random, folder) {
        std::string error;
        ok = form.CreateStones(wadeway::roundButtonStones(runtime), error);
        this->error = error;
        form.NoSounds = platform::kTrue;
    }
    platform::ProgramFolder folder;
    platform::ClockRandom random;
    platform::com::ComponentRuntime runtime;
    wadeway::Wadewayfm form;
    bool ok = false;
    std::string error;
};

// A full set-up; false when it did not end with the file loaded.
bool setUp(Game& game, const Scratch& scratch) {
    platform::dispatchEvent([&] { game.form.SetUpGame(); });
    return game.form.LoadedQuestionFile.path == scratch.quiz.string();
}

// A click on a stone that carries the file's last key.
bool clickLastKey(Game& game) {
    platform::ControlSite* stone = game.form.RoundButton1[0];
    (void)stone->setCaption(std::string(bench::kLastKey) + " (1 )");
    platform::dispatchEvent([&] { game.form.RoundButton1_Click(0); });
    game.form.Timer1.setEnabled(false);
    return game.form.CurrentQuestion != wadeway::kNoQuestion;
}

QApplication& application() {
    static int argc = 1;
    static char name[] = "set_up_bench";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    static QApplication app(argc, argv);
    return app;
}

// The game on the headless platform, the Open dialog answered from its script.
struct OnHeadless {
    explicit OnHeadless(const Scratch& s) : scratch(s) {}
    platform::Platform& platform() {
        headless.answerOpen({false, scratch.quiz.string()});
        headless.clearRecords();
        return headless;
    }
    const Scratch& scratch;
    platform::headless::HeadlessPlatform headless;
};

// The game on Qt's event loop.
struct OnQt {
    explicit OnQt(const Scratch& s)
        : folder((application(), s.root / "program")), qt(folder), answered(qt, s.quiz) {}
    platform::Platform& platform() { return answered; }
    platform::ProgramFolder folder;
    platform::qt::QtPlatform qt;
    AnsweredQtPlatform answered;
};

template <class On>
void BM_SetUpLargestFile(benchmark::State& state) {
    Scratch scratch;
    On on(scratch);
    Game game(on.platform(), scratch);
    for (auto _ : state) {
        on.platform();
        if (!game.ok || !setUp(game, scratch)) {
            state.SkipWithError(game.ok ? "set-up failed" : game.error.c_str());
            break;
        }
    }
    game.form.Timer5.setEnabled(false);
}
BENCHMARK_TEMPLATE(BM_SetUpLargestFile, OnHeadless)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_SetUpLargestFile, OnQt)->Unit(benchmark::kMillisecond);

template <class On>
void BM_ClickLastKey(benchmark::State& state) {
    Scratch scratch;
    On on(scratch);
    Game game(on.platform(), scratch);
    if (!game.ok || !setUp(game, scratch)) {
        state.SkipWithError("set-up failed");
        return;
    }
    for (auto _ : state) {
        if (!clickLastKey(game)) {
            state.SkipWithError("last key not found");
            break;
        }
    }
    game.form.Timer5.setEnabled(false);
}
BENCHMARK_TEMPLATE(BM_ClickLastKey, OnHeadless)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_ClickLastKey, OnQt)->Unit(benchmark::kMillisecond);

// Qt's event loop beside the headless one, which does the same work with no
// window system at all.
const bench::Anchored kSetUp("BM_SetUpLargestFile<OnQt>", "BM_SetUpLargestFile<OnHeadless>");
const bench::Anchored kClick("BM_ClickLastKey<OnQt>", "BM_ClickLastKey<OnHeadless>");

}  // namespace
