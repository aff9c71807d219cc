// SPDX-License-Identifier: GPL-3.0-or-later
// The stone click's lookup of the last key in a 32,767-line file, on Qt's own
// event loop (offscreen, a window up) beside the same scan on the headless
// loop, the anchor. Each run also reports how many rounds of events the scan
// let through and the longest stretch the window went without one, which is
// how unresponsive a click can make it.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLabel>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/anchored.h"
#include "bench/largest_question_file.h"
#include "game/question_file.h"
#include "platform/files/program_folder.h"
#include "platform/headless/headless_platform.h"
#include "platform/qt/qt_platform.h"

namespace {

using Clock = std::chrono::steady_clock;

platform::qt::QtPlatform* qtLoop = nullptr;

// Passes every call to `inner` and times the gaps between rounds of events.
// With `everyLine` it yields at every line, as the lookup once did.
class TimedLoop final : public platform::EventLoop {
  public:
    TimedLoop(platform::EventLoop& inner, bool everyLine) : inner_(inner), everyLine_(everyLine) {}
    void processEvents() override { inner_.processEvents(); }
    void processPendingEvents() override {
        const auto now = Clock::now();
        longestGap = std::max(longestGap, now - last);
        ++rounds;
        inner_.processPendingEvents();
        last = Clock::now();
    }
    platform::YieldPace yieldPace() const override {
        return everyLine_ ? platform::YieldPace{std::chrono::nanoseconds::zero(), 1} : inner_.yieldPace();
    }
    void startScan() { last = Clock::now(); }
    void endScan() { longestGap = std::max(longestGap, Clock::now() - last); }

    std::int64_t rounds = 0;
    Clock::duration longestGap{};
    Clock::time_point last;

  private:
    platform::EventLoop& inner_;
    bool everyLine_;
};

void lookUpLastKey(benchmark::State& state, platform::EventLoop& inner, bool everyLine) {
    auto lines = bench::largestPlayableFile();
    const auto count = static_cast<std::int16_t>(lines.size());
    TimedLoop loop(inner, everyLine);
    std::string question;
    std::string answer;
    for (auto _ : state) {
        loop.startScan();
        if (!wadeway::lookUpQuestion(lines, count, bench::kLastKey, loop, question, answer)) {
            state.SkipWithError("last key not found");
            break;
        }
        loop.endScan();
        benchmark::DoNotOptimize(question.data());
    }
    state.counters["yields/scan"] =
        benchmark::Counter(static_cast<double>(loop.rounds) /
                           static_cast<double>(std::max<std::int64_t>(state.iterations(), 1)));
    state.counters["longest_wait_ms"] = std::chrono::duration<double, std::milli>(loop.longestGap).count();
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(lines.size()));
}

void BM_LookUpLastKey_Headless(benchmark::State& state) {
    platform::headless::HeadlessPlatform headless;
    lookUpLastKey(state, headless, false);
}
BENCHMARK(BM_LookUpLastKey_Headless)->Unit(benchmark::kMillisecond);

void BM_LookUpLastKey_QtLoop(benchmark::State& state) {
    lookUpLastKey(state, *qtLoop, false);
}
BENCHMARK(BM_LookUpLastKey_QtLoop)->Unit(benchmark::kMillisecond);

// The former way, a round of Qt events before every comparison, for comparison.
void BM_LookUpLastKey_QtLoopEveryLine(benchmark::State& state) {
    lookUpLastKey(state, *qtLoop, true);
}
BENCHMARK(BM_LookUpLastKey_QtLoopEveryLine)->Unit(benchmark::kMillisecond);

const bench::Anchored kQtLoop("BM_LookUpLastKey_QtLoop", "BM_LookUpLastKey_Headless");
const bench::Anchored kQtLoopEveryLine("BM_LookUpLastKey_QtLoopEveryLine", "BM_LookUpLastKey_Headless");

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    const auto folderRoot = std::filesystem::temp_directory_path() / "wadeway-lookup-bench";
    std::filesystem::create_directories(folderRoot);
    platform::ProgramFolder folder(folderRoot);
    platform::qt::QtPlatform qt(folder);
    qtLoop = &qt;
    // A window up, as in the game, so a round of events has something to look at.
    QLabel window("Wadeway");
    window.resize(640, 480);
    window.show();
    QApplication::processEvents();

    const int status = bench::runAnchored(argc, argv);
    qtLoop = nullptr;
    std::filesystem::remove_all(folderRoot);
    return status;
}
