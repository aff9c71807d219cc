#include <benchmark/benchmark.h>

#include <QAudioSink>
#include <QCoreApplication>
#include <QElapsedTimer>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/program_folder.h"
#include "platform/qt/wave_decoder.h"
#include "platform/qt/wave_device_qt.h"

namespace {

namespace fs = std::filesystem;
using platform::qt::QtWaveDevice;
using platform::qt::WaveCache;

const fs::path kData = fs::path(WADEWAY_SOURCE_DIR) / "data";
const fs::path kTick = kData / "sound files" / "Click02.wav";
// As the game names it: lower case, resolved inside the program folder.
const std::string kTickAsNamed = "c:\\program files\\wadeway\\sound files\\click02.wav";

void decodeCold(benchmark::State& state) {
    for (auto _ : state) {
        auto result = platform::qt::decodeWaveFile(kTick);
        if (!result.ok()) {
            state.SkipWithError(result.error.c_str());
            break;
        }
        benchmark::DoNotOptimize(result.wave);
    }
}
BENCHMARK(decodeCold);

void decodeFromCache(benchmark::State& state) {
    WaveCache cache;
    if (!cache.load(kTick).ok()) {
        state.SkipWithError("Click02.wav does not decode");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(cache.load(kTick));
    }
    state.counters["decodes"] = static_cast<double>(cache.decodeCount());
}
BENCHMARK(decodeFromCache);

// What the game does every second of the countdown: Close, Open (a cache hit
// after the first), Play. Without an output device Play ends at once.
void playSequence(benchmark::State& state) {
    QtWaveDevice device(platform::ProgramFolder(kData), "MMControl8", std::make_shared<WaveCache>());
    device.setFileName(kTickAsNamed);
    for (auto _ : state) {
        device.command("Close");
        device.command("Open");
        device.command("Play");
        QCoreApplication::processEvents();
    }
    device.command("Close");
    state.SetLabel(platform::qt::defaultAudioOutput().isNull() ? "no output device" : "default output");
}
BENCHMARK(playSequence)->Unit(benchmark::kMicrosecond);

// From the Play command to the sink running (Active), where a device exists.
void playToActive(benchmark::State& state) {
    if (platform::qt::defaultAudioOutput().isNull()) {
        state.SkipWithError("no audio output device");
        return;
    }
    QtWaveDevice device(platform::ProgramFolder(kData), "MMControl1", std::make_shared<WaveCache>());
    device.setFileName(kTickAsNamed);
    device.command("Open");
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        device.command("Play");
        while (device.sinkState() != QAudio::ActiveState && device.sink() != nullptr &&
               clock.elapsed() < 2000) {
            QCoreApplication::processEvents();
        }
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
        if (device.sinkState() != QAudio::ActiveState) {
            state.SkipWithError("the sink never became active");
            break;
        }
        device.command("Stop");
        QCoreApplication::processEvents();
    }
    device.command("Close");
}
BENCHMARK(playToActive)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
