// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/wave_device_qt.h"

#include <QAudioSink>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QMediaDevices>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <cctype>
#include <exception>
#include <utility>

namespace platform::qt {

namespace {

// Off unless asked for (QT_LOGGING_RULES="wadeway.wave.info=true"): a silent
// player is the normal outcome of a missing file, not something to print.
Q_LOGGING_CATEGORY(lcWave, "wadeway.wave", QtWarningMsg)

std::string lowered(const std::string& text) {
    std::string out = text;
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

QAudioFormat toQt(const PcmFormat& f) {
    QAudioFormat q;
    q.setSampleRate(f.sampleRate);
    q.setChannelCount(f.channels);
    switch (f.sampleType) {
        case SampleType::UInt8:
            q.setSampleFormat(QAudioFormat::UInt8);
            break;
        case SampleType::Int16:
            q.setSampleFormat(QAudioFormat::Int16);
            break;
        case SampleType::Int32:
            q.setSampleFormat(QAudioFormat::Int32);
            break;
        case SampleType::Float32:
            q.setSampleFormat(QAudioFormat::Float);
            break;
    }
    return q;
}

bool fromQt(const QAudioFormat& q, PcmFormat& f) {
    f.sampleRate = q.sampleRate();
    f.channels = q.channelCount();
    switch (q.sampleFormat()) {
        case QAudioFormat::UInt8:
            f.sampleType = SampleType::UInt8;
            break;
        case QAudioFormat::Int16:
            f.sampleType = SampleType::Int16;
            break;
        case QAudioFormat::Int32:
            f.sampleType = SampleType::Int32;
            break;
        case QAudioFormat::Float:
            f.sampleType = SampleType::Float32;
            break;
        default:
            return false;
    }
    return f.sampleRate > 0 && f.channels > 0;
}

// Writes `samples` into a sink started for pushing. The output takes them
// all at once as a rule; what it refuses is written as room frees up, until
// the sink is stopped.
void feed(QAudioSink& sink, QIODevice* input, const QByteArray& samples) {
    qint64 written = std::max<qint64>(input->write(samples), 0);
    if (written >= samples.size()) {
        return;
    }
    auto* timer = new QTimer(&sink);
    QObject::connect(timer, &QTimer::timeout, timer,
                     [timer, sink = QPointer<QAudioSink>(&sink), input = QPointer<QIODevice>(input), samples,
                      written]() mutable {
                         if (sink.isNull() || input.isNull() || sink->state() == QAudio::StoppedState) {
                             timer->stop();
                             return;
                         }
                         written += std::max<qint64>(
                             input->write(samples.constData() + written, samples.size() - written), 0);
                         if (written >= samples.size()) {
                             timer->stop();
                         }
                     });
    timer->start(std::max(kSinkBufferMs / 2, 1));
}

}  // namespace

QAudioDevice defaultAudioOutput() {
    return QMediaDevices::defaultAudioOutput();
}

QtWaveDevice::QtWaveDevice(ProgramFolder folder, std::string playerName, std::shared_ptr<WaveCache> cache,
                           AudioOutputChooser chooseOutput)
    : folder_(std::move(folder)),
      playerName_(std::move(playerName)),
      cache_(cache ? std::move(cache) : std::make_shared<WaveCache>()),
      chooseOutput_(chooseOutput ? std::move(chooseOutput) : AudioOutputChooser(defaultAudioOutput)) {}

QtWaveDevice::~QtWaveDevice() {
    releaseSink();
}

// Each player is its own sink, exclusive by nature, and no completion event is
// ever delivered: the notify and shareable settings ask for nothing more.
void QtWaveDevice::setNotify(bool) {}
void QtWaveDevice::setShareable(bool) {}
// Every file a player opens is a wave file.
void QtWaveDevice::setDeviceType(const std::string&) {}

void QtWaveDevice::setWait(bool on) {
    waitNext_ = on;
}

void QtWaveDevice::setFileName(const std::string& path) {
    fileName_ = path;
}

void QtWaveDevice::command(const std::string& name) {
    const bool wait = std::exchange(waitNext_, false);
    try {
        const std::string what = lowered(name);
        if (what == "close") {
            close();
        } else if (what == "open") {
            open();
        } else if (what == "play") {
            play(wait);
        } else if (what == "stop") {
            stop();
        }
    } catch (const std::exception& e) {
        releaseSink();
        fail(std::string("command ") + name + " failed: " + e.what());
    } catch (...) {
        releaseSink();
        fail("command " + name + " failed");
    }
}

QAudio::State QtWaveDevice::sinkState() const {
    return sink_ ? sink_->state() : QAudio::StoppedState;
}

void QtWaveDevice::close() {
    releaseSink();
    wave_.reset();
    lastProblem_.clear();
}

void QtWaveDevice::open() {
    releaseSink();
    wave_.reset();
    lastProblem_.clear();
    if (fileName_.empty()) {
        fail("Open without a file name");
        return;
    }
    WaveDecodeResult loaded = cache_->load(folder_.resolve(fileName_));
    if (!loaded.ok()) {
        fail(loaded.error);
        return;
    }
    wave_ = std::move(loaded.wave);
}

void QtWaveDevice::play(bool waitForEnd) {
    releaseSink();
    lastProblem_.clear();
    if (!wave_) {
        fail("Play without an open file");
        return;
    }
    if (wave_->frames == 0) {
        return;
    }
    const QAudioDevice output = chooseOutput_();
    if (output.isNull()) {
        fail("no audio output device");
        return;
    }
    const QAudioFormat format = sinkFormatFor(output);
    if (!format.isValid()) {
        fail("the output device offers no usable format");
        return;
    }
    const QByteArray samples = samplesFor(format);
    if (samples.isEmpty()) {
        fail("the sound could not be converted for the output device");
        return;
    }
    // The sink falls idle once it has handed the last samples to the output,
    // while the output is still sounding them; it is left so until the next
    // command, as stopping it then would cut the end of the sound.
    //
    // A click must be heard as the stone is picked. Qt's own buffer holds
    // over a hundred milliseconds, and a sink that pulls its samples first
    // reads them one period after the start: together the sound came some
    // 25 ms late. So the sink gets a short buffer, and the samples are
    // pushed in at once, here; the output keeps whatever does not fit in the
    // buffer, so a busy machine cannot starve it.
    sink_.reset(new QAudioSink(output, format));
    sink_->setBufferSize(static_cast<qsizetype>(format.bytesForDuration(kSinkBufferMs * 1000)));
    QIODevice* input = sink_->start();
    if (input == nullptr || sink_->error() != QAudio::NoError || sink_->state() == QAudio::StoppedState) {
        releaseSink();
        fail("the output device would not start");
        return;
    }
    feed(*sink_, input, samples);
    if (waitForEnd) {
        waitUntilSilent();
    }
}

void QtWaveDevice::stop() {
    if (sink_) {
        sink_->stop();
    }
}

void QtWaveDevice::releaseSink() {
    sink_.reset();
}

void QtWaveDevice::RetireSink::operator()(QAudioSink* sink) const {
    sink->stop();
    sink->deleteLater();
}

// A play under the wait setting returns when its sound has had the time to
// end, or sooner when something stops it. Timers keep running meanwhile; the
// user's input waits, as it would behind a busy player.
void QtWaveDevice::waitUntilSilent() {
    QPointer<QAudioSink> sink = sink_.get();
    if (!sink) {
        return;
    }
    QEventLoop loop;
    QObject::connect(sink, &QAudioSink::stateChanged, &loop, [&loop](QAudio::State state) {
        if (state == QAudio::StoppedState) {
            loop.quit();
        }
    });
    QObject::connect(sink, &QObject::destroyed, &loop, &QEventLoop::quit);
    // The output's own latency comes on top of the sound's length.
    const auto lengthMs = static_cast<int>(std::min(wave_->seconds() * 1000.0 + 100.0, 600000.0));
    QTimer::singleShot(lengthMs, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

QAudioFormat QtWaveDevice::sinkFormatFor(const QAudioDevice& output) const {
    const QAudioFormat own = toQt(wave_->format);
    if (output.isFormatSupported(own)) {
        return own;
    }
    QAudioFormat preferred = output.preferredFormat();
    PcmFormat check;
    if (!fromQt(preferred, check)) {
        return {};
    }
    return preferred;
}

QByteArray QtWaveDevice::samplesFor(const QAudioFormat& format) {
    PcmFormat target;
    if (!fromQt(format, target)) {
        return {};
    }
    if (target == wave_->format) {
        // The sink reads the decoded samples where they lie; wave_ outlives the sink.
        return QByteArray::fromRawData(reinterpret_cast<const char*>(wave_->data()),
                                       static_cast<qsizetype>(wave_->byteSize()));
    }
    if (convertedFrom_ != wave_ || !(convertedFormat_ == target)) {
        converted_ = convertPcm(*wave_, target);
        convertedFrom_ = wave_;
        convertedFormat_ = target;
    }
    return QByteArray::fromRawData(reinterpret_cast<const char*>(converted_.data()),
                                   static_cast<qsizetype>(converted_.size()));
}

void QtWaveDevice::fail(std::string why) {
    lastProblem_ = std::move(why);
    qCInfo(lcWave).noquote() << QString::fromStdString(playerName_)
                             << "is silent:" << QString::fromStdString(lastProblem_);
}

std::unique_ptr<WaveDevice> createQtWaveDevice(const ProgramFolder& folder, const std::string& playerName) {
    return std::make_unique<QtWaveDevice>(folder, playerName, std::make_shared<WaveCache>());
}

std::unique_ptr<WaveDevice> createQtWaveDevice(const ProgramFolder& folder, const std::string& playerName,
                                               std::shared_ptr<WaveCache> cache) {
    return std::make_unique<QtWaveDevice>(folder, playerName, std::move(cache));
}

}  // namespace platform::qt
