// SPDX-License-Identifier: GPL-3.0-or-later
// The countdown's pace on the Qt event loop: the main window, shown with its
// stones, runs one question's 15 seconds; each Timer1 tick is stamped against
// a steady clock before the game's own tick handler runs.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "game/board.h"
#include "game/wadewayfm.h"
#include "platform/component/component_runtime.h"
#include "platform/events/clock_random.h"
#include "platform/files/program_folder.h"
#include "platform/qt/qt_platform.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSeconds = 15;

void countdownTicks(benchmark::State& state) {
    const platform::ProgramFolder folder(fs::path(WADEWAY_SOURCE_DIR) / "data");
    platform::qt::QtPlatform qtPlatform(folder);
    platform::ClockRandom random;
    platform::com::ComponentRuntime runtime({fs::path(WADEWAY_BIN_DIR) / platform::com::kManifestFileName,
                                             fs::temp_directory_path() / "wadeway-countdown-bench.registry"});
    wadeway::Wadewayfm form(qtPlatform, random, folder);
    std::string error;
    if (!form.CreateStones(wadeway::roundButtonStones(runtime), error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    // Shown without its set-up (no Open dialog): the countdown needs only a
    // stone in play.
    form.onLoad = nullptr;
    qtPlatform.show(form);

    QElapsedTimer clock;
    std::vector<qint64> ticks;
    const auto handler = form.Timer1.onTick;
    form.Timer1.onTick = [&] {
        ticks.push_back(clock.nsecsElapsed());
        handler();
    };

    // The error of each interval against 1000 ms, and each tick's lateness
    // against its ideal time k x 1000 ms from the start: lateness that grows
    // from tick to tick is drift; lateness that does not is jitter.
    double worstInterval = 0;
    double sumInterval = 0;
    double worstLateness = 0;
    double sumDrift = 0;
    int intervals = 0;
    int runs = 0;
    for (auto _ : state) {
        ticks.clear();
        form.TimerSeconds = kSeconds;
        form.SecondsElapsed = 0;
        form.CurrentStone = 11;
        clock.start();
        form.Timer1.setEnabled(true);
        // The time-up tick disables the countdown.
        while (form.Timer1.enabled()) {
            qtPlatform.events().processEvents();
        }
        qint64 previous = 0;
        for (std::size_t k = 0; k < ticks.size(); ++k) {
            const double offBy = static_cast<double>(ticks[k] - previous) / 1e6 - 1000.0;
            worstInterval = std::max(worstInterval, std::abs(offBy));
            sumInterval += offBy;
            ++intervals;
            previous = ticks[k];
            const double late = static_cast<double>(ticks[k]) / 1e6 - 1000.0 * static_cast<double>(k + 1);
            worstLateness = std::max(worstLateness, std::abs(late));
        }
        sumDrift += static_cast<double>(ticks.back()) / 1e6 - 1000.0 * kSeconds;
        ++runs;
    }
    state.counters["ticks"] = static_cast<double>(ticks.size());
    state.counters["worst_interval_error_ms"] = worstInterval;
    state.counters["mean_interval_error_ms"] = intervals == 0 ? 0 : sumInterval / intervals;
    state.counters["worst_tick_lateness_ms"] = worstLateness;
    state.counters["mean_drift_at_time_up_ms"] = runs == 0 ? 0 : sumDrift / runs;
}
BENCHMARK(countdownTicks)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same 15 ticks on a bare QTimer of each type, for comparison: the
// default coarse type may move a 1000 ms timeout by up to 5 %.
void bareTimerTicks(benchmark::State& state) {
    const auto type = static_cast<Qt::TimerType>(state.range(0));
    double worstInterval = 0;
    double drift = 0;
    for (auto _ : state) {
        QTimer timer;
        timer.setTimerType(type);
        QElapsedTimer clock;
        std::vector<qint64> ticks;
        QObject::connect(&timer, &QTimer::timeout, [&] { ticks.push_back(clock.nsecsElapsed()); });
        clock.start();
        timer.start(1000);
        while (ticks.size() < static_cast<std::size_t>(kSeconds)) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        qint64 previous = 0;
        for (qint64 at : ticks) {
            worstInterval =
                std::max(worstInterval, std::abs(static_cast<double>(at - previous) / 1e6 - 1000.0));
            previous = at;
        }
        drift = static_cast<double>(ticks.back()) / 1e6 - 1000.0 * kSeconds;
    }
    state.counters["worst_interval_error_ms"] = worstInterval;
    state.counters["drift_at_time_up_ms"] = drift;
}
BENCHMARK(bareTimerTicks)
    ->Arg(Qt::PreciseTimer)
    ->Arg(Qt::CoarseTimer)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
