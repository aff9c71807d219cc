// SPDX-License-Identifier: GPL-3.0-or-later
#include <benchmark/benchmark.h>

#include <QAudioSink>
#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/anchored.h"
#include "platform/files/program_folder.h"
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

// The tick decoded, with the format and the bytes a bare QAudioSink plays it
// from.
struct BareSinkInput {
    platform::qt::WaveDecodeResult decoded;
    QAudioFormat format;
    QByteArray samples;
};

// The tick for a bare sink; nothing, and the benchmark skipped with the
// reason, when it does not decode.
std::optional<BareSinkInput> bareSinkInput(benchmark::State& state) {
    BareSinkInput in{platform::qt::decodeWaveFile(kTick), {}, {}};
    if (!in.decoded.ok()) {
        state.SkipWithError(in.decoded.error.c_str());
        return std::nullopt;
    }
    const auto& wave = *in.decoded.wave;
    in.format.setSampleRate(wave.format.sampleRate);
    in.format.setChannelCount(wave.format.channels);
    in.format.setSampleFormat(QAudioFormat::Int16);
    in.samples =
        QByteArray(reinterpret_cast<const char*>(wave.data()), static_cast<qsizetype>(wave.byteSize()));
    return in;
}

// The anchor of the decode: the file's bytes read into memory, no more.
void readBytesAnchor(benchmark::State& state) {
    for (auto _ : state) {
        std::ifstream in(kTick, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (bytes.empty()) {
            state.SkipWithError("Click02.wav cannot be read");
            break;
        }
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(readBytesAnchor);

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
const bench::Anchored kDecode("decodeCold", "readBytesAnchor");
const bench::Anchored kCached("decodeFromCache", "readBytesAnchor");

// The anchor of the play sequence: the round of events it ends with, alone.
void eventRoundAnchor(benchmark::State& state) {
    for (auto _ : state) {
        QCoreApplication::processEvents();
    }
}
BENCHMARK(eventRoundAnchor)->Unit(benchmark::kMicrosecond);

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
const bench::Anchored kSequence("playSequence", "eventRoundAnchor");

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

// The anchor: a bare QAudioSink of the same samples, from its start to Active.
void playToActiveBareSink(benchmark::State& state) {
    if (platform::qt::defaultAudioOutput().isNull()) {
        state.SkipWithError("no audio output device");
        return;
    }
    const auto in = bareSinkInput(state);
    if (!in) {
        return;
    }
    const QAudioFormat& format = in->format;
    const QByteArray& samples = in->samples;
    for (auto _ : state) {
        // Retired from the event loop, as playToSoundBareSink retires its own.
        auto* sink = new QAudioSink(platform::qt::defaultAudioOutput(), format);
        auto* source = new QBuffer(sink);
        source->setData(samples);
        source->open(QIODevice::ReadOnly);
        QElapsedTimer clock;
        clock.start();
        sink->start(source);
        while (sink->state() != QAudio::ActiveState && clock.elapsed() < 2000) {
            QCoreApplication::processEvents();
        }
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
        const bool active = sink->state() == QAudio::ActiveState;
        sink->stop();
        sink->deleteLater();
        QCoreApplication::processEvents();
        if (!active) {
            state.SkipWithError("the sink never became active");
            break;
        }
    }
}
BENCHMARK(playToActiveBareSink)->UseManualTime()->Unit(benchmark::kMillisecond);
const bench::Anchored kActive("playToActive", "playToActiveBareSink");

// --- Command to sound: what the sink really plays, read through the monitor
// of the default PulseAudio sink (a null sink on a machine without sound).

using SteadyClock = std::chrono::steady_clock;

constexpr int kMonitorRate = 48000;
// An audible sample: the clicks' quiet lead-in stays below it.
constexpr int kLoud = 300;

double msBetween(SteadyClock::time_point from, SteadyClock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// The first and last audible samples of a sound, in milliseconds from its start.
struct Audible {
    double firstMs = 0;
    double lastMs = 0;
};

Audible audibleStretch(const platform::qt::DecodedWave& wave) {
    Audible a;
    bool seen = false;
    for (std::int64_t f = 0; f < wave.frames; ++f) {
        if (std::abs(wave.sampleAt(f, 0)) * 32767.0F > static_cast<float>(kLoud)) {
            const double ms = 1000.0 * static_cast<double>(f) / wave.format.sampleRate;
            if (!seen) {
                a.firstMs = ms;
                seen = true;
            }
            a.lastMs = ms;
        }
    }
    return a;
}

// Reads the sink's monitor with parec in 1 ms fragments; each fragment is
// stamped as it arrives, and each sample by its place in the fragment.
class SinkMonitor {
  public:
    SinkMonitor() {
        parec_.setProgram("parec");
        parec_.setArguments({"-d", "@DEFAULT_MONITOR@", "--latency-msec=1", "--raw", "--format=s16le",
                             "--channels=1", "--rate=" + QString::number(kMonitorRate)});
        parec_.start(QIODevice::ReadOnly);
        ok_ = parec_.waitForStarted(3000);
        QObject::connect(&parec_, &QProcess::readyReadStandardOutput, [this] { take(); });
        // The stream is up once it delivers; what it brings until then is silence.
        ok_ = ok_ && untilQuiet(10000);
    }
    ~SinkMonitor() {
        parec_.kill();
        parec_.waitForFinished(2000);
    }
    bool ok() const { return ok_; }

    struct Heard {
        bool heard = false;
        double startMs = 0;   // from the command to the sound's first samples at the sink
        double lengthMs = 0;  // first to last audible sample as played
    };

    // Runs `play` once the sink is quiet and waits, running Qt's events, until
    // the sound has been played out.
    Heard measure(const std::function<void()>& play, const Audible& sound) {
        Heard h;
        if (!untilQuiet(3000)) {
            return h;
        }
        firstLoud_ = -1;
        lastLoud_ = -1;
        const SteadyClock::time_point start = SteadyClock::now();
        play();
        // Heard once the sound has started and 40 ms of silence followed it.
        waitUntil([this] { return firstLoud_ >= 0 && total_ - lastLoud_ > kMonitorRate / 25; }, 3000);
        if (firstLoud_ < 0) {
            return h;
        }
        h.heard = true;
        // The sound's quiet lead-in is part of the sound, not of the delay.
        h.startMs = msBetween(start, firstLoudAt_) - sound.firstMs;
        h.lengthMs = 1000.0 * static_cast<double>(lastLoud_ - firstLoud_) / kMonitorRate;
        return h;
    }

  private:
    void take() {
        const QByteArray bytes = parec_.readAllStandardOutput();
        const SteadyClock::time_point arrived = SteadyClock::now();
        const auto n = static_cast<std::int64_t>(bytes.size() / 2);
        const auto* samples = reinterpret_cast<const std::int16_t*>(bytes.constData());
        for (std::int64_t k = 0; k < n; ++k) {
            if (std::abs(static_cast<int>(samples[k])) > kLoud) {
                if (firstLoud_ < 0) {
                    firstLoud_ = total_ + k;
                    firstLoudAt_ = arrived - std::chrono::microseconds((n - 1 - k) * 1000000 / kMonitorRate);
                }
                lastLoud_ = total_ + k;
            }
        }
        total_ += n;
    }

    bool waitUntil(const std::function<bool()>& done, int limitMs) {
        if (done()) {
            return true;
        }
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (done()) {
                loop.quit();
            }
        });
        const auto connection = QObject::connect(&parec_, &QProcess::readyReadStandardOutput, &loop, [&] {
            if (done()) {
                loop.quit();
            }
        });
        poll.start(50);
        QTimer::singleShot(limitMs, &loop, &QEventLoop::quit);
        loop.exec();
        QObject::disconnect(connection);
        return done();
    }

    // 30 ms of the monitor without an audible sample.
    bool untilQuiet(int limitMs) {
        const std::int64_t from = total_;
        return waitUntil(
            [this, from] {
                const std::int64_t quietSince = std::max(from, lastLoud_ + 1);
                return total_ - quietSince > kMonitorRate * 30 / 1000;
            },
            limitMs);
    }

    QProcess parec_;
    bool ok_ = false;
    std::int64_t total_ = 0;
    std::int64_t firstLoud_ = -1;
    std::int64_t lastLoud_ = -1;
    SteadyClock::time_point firstLoudAt_;
};

// Runs `play` once per iteration and reports command-to-sound as the time,
// with the sounds that came out longer than they are (a dropout inserts
// silence) counted as dropouts.
void commandToSound(benchmark::State& state, const std::function<void()>& play, const Audible& sound) {
    if (platform::qt::defaultAudioOutput().isNull()) {
        state.SkipWithError("no audio output device");
        return;
    }
    SinkMonitor monitor;
    if (!monitor.ok()) {
        state.SkipWithError("the sink's monitor cannot be read (parec and a PulseAudio server needed)");
        return;
    }
    std::int64_t dropouts = 0;
    double longestStretch = 0;
    for (auto _ : state) {
        const auto heard = monitor.measure(play, sound);
        if (!heard.heard) {
            state.SkipWithError("the sound never reached the sink");
            break;
        }
        state.SetIterationTime(heard.startMs / 1000.0);
        const double stretch = heard.lengthMs - (sound.lastMs - sound.firstMs);
        longestStretch = std::max(longestStretch, stretch);
        if (stretch > 3.0) {
            ++dropouts;
        }
    }
    state.counters["dropouts"] = static_cast<double>(dropouts);
    state.counters["stretch_ms_max"] = longestStretch;
}

// The anchor: a bare QAudioSink playing the same samples from memory as Qt
// does by default, pulling them from a buffer with Qt's own buffer size
// (arguments 0, 0). For comparison it also pushes them, all at the start,
// into a sink of the given buffer in milliseconds (arguments 1, ms). Pushed
// into Qt's own buffer, a sound shorter than that buffer is never started.
void playToSoundBareSink(benchmark::State& state) {
    const auto in = bareSinkInput(state);
    if (!in) {
        return;
    }
    const QAudioFormat& format = in->format;
    const QByteArray& samples = in->samples;
    const bool push = state.range(0) != 0;
    const auto bufferMs = state.range(1);
    // A sink is retired as the player retires its own: stopped, and deleted
    // from the event loop. Deleted at once, Qt's PulseAudio sink may still
    // be called back from the audio thread after it is gone.
    const auto retire = [](QAudioSink* sink) {
        sink->stop();
        sink->deleteLater();
    };
    std::unique_ptr<QAudioSink, decltype(retire)> sink(nullptr, retire);
    commandToSound(
        state,
        [&] {
            sink.reset(new QAudioSink(platform::qt::defaultAudioOutput(), format));
            if (bufferMs > 0) {
                sink->setBufferSize(static_cast<qsizetype>(format.bytesForDuration(bufferMs * 1000)));
            }
            if (push) {
                sink->start()->write(samples);
            } else {
                auto* source = new QBuffer(sink.get());
                source->setData(samples);
                source->open(QIODevice::ReadOnly);
                sink->start(source);
            }
        },
        audibleStretch(*in->decoded.wave));
    if (sink) {
        state.counters["buffer_ms"] =
            static_cast<double>(format.durationForBytes(sink->bufferSize())) / 1000.0;
    }
    sink.reset();
    QCoreApplication::processEvents();
}
BENCHMARK(playToSoundBareSink)
    ->Args({0, 0})
    ->Args({1, 10})
    ->Args({1, 20})
    ->Args({1, 40})
    ->Iterations(bench::iterations(30))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The game's stone click: Play on a player whose file is open, as the player
// does it.
void playToSoundPlayer(benchmark::State& state) {
    QtWaveDevice device(platform::ProgramFolder(kData), "MMControl1", std::make_shared<WaveCache>());
    device.setFileName(kTickAsNamed);
    device.command("Open");
    if (!device.isOpen()) {
        state.SkipWithError("Click02.wav does not open");
        return;
    }
    commandToSound(
        state, [&] { device.command("Play"); }, audibleStretch(*device.openWave()));
    if (device.sink() != nullptr) {
        state.counters["buffer_ms"] =
            static_cast<double>(device.sink()->format().durationForBytes(device.sink()->bufferSize())) /
            1000.0;
    }
    device.command("Close");
}
BENCHMARK(playToSoundPlayer)
    ->Iterations(bench::iterations(30))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
const bench::Anchored kSound("playToSoundPlayer", "playToSoundBareSink/0/0");

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return bench::runAnchored(argc, argv);
}
