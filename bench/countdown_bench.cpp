// SPDX-License-Identifier: GPL-3.0-or-later
// The countdown's pace on the Qt event loop: the main window, shown with its
// stones, runs one question's 15 seconds; each Timer1 tick is stamped against
// a steady clock before the game's own tick handler runs, beside a bare timer
// running at the same time.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/anchored.h"
#include "game/board.h"
#include "game/wadewayfm.h"
#include "platform/component/component_runtime.h"
#include "platform/events/clock_random.h"
#include "platform/files/program_folder.h"
#include "platform/qt/qt_platform.h"

namespace {

namespace fs = std::filesystem;

// One question's seconds, or two in the smoke run.
int seconds() {
    return static_cast<int>(bench::size(15, 2));
}

// How far apart a timer's ticks came, against 1000 ms each; the stamps are
// nanoseconds from the timer's start.
struct IntervalErrors {
    double meanMs = 0;           // mean of the intervals' distance from 1000 ms
    double worstMs = 0;          // the largest such distance
    double worstLatenessMs = 0;  // the largest distance of a tick from k x 1000 ms
    double driftMs = 0;          // the last tick's lateness: what the errors added up to
};

IntervalErrors errorsOf(const std::vector<qint64>& ticks) {
    IntervalErrors e;
    qint64 previous = 0;
    for (std::size_t k = 0; k < ticks.size(); ++k) {
        const double offBy = std::abs(static_cast<double>(ticks[k] - previous) / 1e6 - 1000.0);
        e.worstMs = std::max(e.worstMs, offBy);
        e.meanMs += offBy / static_cast<double>(ticks.size());
        previous = ticks[k];
        const double late = static_cast<double>(ticks[k]) / 1e6 - 1000.0 * static_cast<double>(k + 1);
        e.worstLatenessMs = std::max(e.worstLatenessMs, std::abs(late));
    }
    if (!ticks.empty()) {
        e.driftMs = static_cast<double>(ticks.back()) / 1e6 - 1000.0 * static_cast<double>(ticks.size());
    }
    return e;
}

// A bare QTimer of `type` that stamps its first `count` ticks.
class BareTimer {
  public:
    BareTimer(Qt::TimerType type, const QElapsedTimer& clock, int count) {
        timer_.setTimerType(type);
        QObject::connect(&timer_, &QTimer::timeout, [this, &clock, count] {
            ticks.push_back(clock.nsecsElapsed());
            if (static_cast<int>(ticks.size()) >= count) {
                timer_.stop();
            }
        });
    }
    void start() { timer_.start(1000); }
    bool running() const { return timer_.isActive(); }
    std::vector<qint64> ticks;

  private:
    QTimer timer_;
};

// The countdown's ticks, and beside them, on the same loop at the same time,
// a bare precise QTimer's (the anchor): what the event loop and the machine
// allow any timer just then. Lateness that grows from tick to tick is drift;
// lateness that does not is jitter.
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

    IntervalErrors game;
    IntervalErrors anchor;
    for (auto _ : state) {
        ticks.clear();
        BareTimer bare(Qt::PreciseTimer, clock, seconds());
        form.TimerSeconds = static_cast<std::int16_t>(seconds());
        form.SecondsElapsed = 0;
        form.CurrentStone = 11;
        clock.start();
        form.Timer1.setEnabled(true);
        bare.start();
        // The time-up tick disables the countdown.
        while (form.Timer1.enabled() || bare.running()) {
            qtPlatform.events().processEvents();
        }
        game = errorsOf(ticks);
        anchor = errorsOf(bare.ticks);
    }
    state.counters["ticks"] = static_cast<double>(ticks.size());
    state.counters["mean_interval_error_ms"] = game.meanMs;
    state.counters["worst_interval_error_ms"] = game.worstMs;
    state.counters["worst_tick_lateness_ms"] = game.worstLatenessMs;
    state.counters["drift_at_time_up_ms"] = game.driftMs;
    state.counters["anchor_mean_interval_error_ms"] = anchor.meanMs;
    state.counters["anchor_worst_interval_error_ms"] = anchor.worstMs;
}
BENCHMARK(countdownTicks)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
const bench::Anchored kMean("countdownTicks", "countdownTicks", "mean_interval_error_ms",
                            "anchor_mean_interval_error_ms");
const bench::Anchored kWorst("countdownTicks", "countdownTicks", "worst_interval_error_ms",
                             "anchor_worst_interval_error_ms");

// The same ticks on a bare QTimer of each type alone, for comparison: the
// default coarse type may move a 1000 ms timeout by up to 5 %.
void bareTimerTicks(benchmark::State& state) {
    const auto type = static_cast<Qt::TimerType>(state.range(0));
    IntervalErrors errors;
    for (auto _ : state) {
        QElapsedTimer clock;
        BareTimer bare(type, clock, seconds());
        clock.start();
        bare.start();
        while (bare.running()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        errors = errorsOf(bare.ticks);
    }
    state.counters["mean_interval_error_ms"] = errors.meanMs;
    state.counters["worst_interval_error_ms"] = errors.worstMs;
    state.counters["drift_at_time_up_ms"] = errors.driftMs;
}
BENCHMARK(bareTimerTicks)
    ->Arg(Qt::PreciseTimer)
    ->Arg(Qt::CoarseTimer)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
const bench::Anchored kCoarse("bareTimerTicks/1", "bareTimerTicks/0", "worst_interval_error_ms");

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    return bench::runAnchored(argc, argv);
}
