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

// At most this many silent sinks are kept per player: the one the last sound
// ended in and a spare.
constexpr std::size_t kMaxIdleSinks = 2;

bool usable(const QAudioSink& sink) {
    return sink.state() != QAudio::StoppedState && sink.error() != QAudio::OpenError &&
           sink.error() != QAudio::FatalError && sink.error() != QAudio::IOError;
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
      chooseOutput_(chooseOutput ? std::move(chooseOutput) : AudioOutputChooser(defaultAudioOutput)),
      feedContext_(std::make_unique<QObject>()),
      feedTimer_(new QTimer(feedContext_.get())) {
    feedTimer_->setInterval(std::max(kSinkBufferMs / 2, 1));
    QObject::connect(feedTimer_, &QTimer::timeout, feedContext_.get(), [this] { pump(); });
}

QtWaveDevice::~QtWaveDevice() {
    releaseAllSinks();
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
        releaseAllSinks();
        fail(std::string("command ") + name + " failed: " + e.what());
    } catch (...) {
        releaseAllSinks();
        fail("command " + name + " failed");
    }
}

QAudio::State QtWaveDevice::sinkState() const {
    return sink_ ? sink_->state() : QAudio::StoppedState;
}

void QtWaveDevice::close() {
    cut();
    wave_.reset();
    lastProblem_.clear();
}

void QtWaveDevice::open() {
    cut();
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
    cut();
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
    // A click must be heard as the stone is picked. Qt's own buffer holds
    // over a hundred milliseconds, and a sink that pulls its samples first
    // reads them one period after the start: together the sound came some
    // 25 ms late. So the sink gets a short buffer, and the samples are
    // pushed in at once, here; what does not fit in the buffer is written
    // as room frees up, so a busy machine cannot starve it.
    OpenSink open = takeIdle(output, format);
    if (!open.sink) {
        open = startSink(output, format);
    }
    if (!open.sink) {
        fail("the output device would not start");
        return;
    }
    sink_ = std::move(open.sink);
    input_ = open.input;
    output_ = output;
    sinkFormat_ = format;

    pending_ = samples;
    pendingWritten_ = 0;
    silenceLeft_ = format.bytesForDuration(2 * kSinkBufferMs * 1000);
    const char quiet = format.sampleFormat() == QAudioFormat::UInt8 ? char(0x80) : char(0);
    if (silence_.size() != silenceLeft_ || (!silence_.isEmpty() && silence_.front() != quiet)) {
        silence_ = QByteArray(silenceLeft_, quiet);
    }
    pump();

    // A player whose sounds get cut opens its spare once this command is
    // done, so that the click is not kept waiting for it.
    if (keepsSpare_) {
        QTimer::singleShot(0, feedContext_.get(), [this] { openSpare(); });
    }
    if (waitForEnd) {
        waitUntilSilent();
    }
}

void QtWaveDevice::stop() {
    cut();
}

// Writes as much of the current sound, then of its trailing silence, as the
// sink takes now; the timer comes back for the rest.
void QtWaveDevice::pump() {
    if (!sink_ || input_ == nullptr || sink_->state() == QAudio::StoppedState) {
        feedTimer_->stop();
        return;
    }
    while (pendingWritten_ < pending_.size()) {
        const qint64 n =
            input_->write(pending_.constData() + pendingWritten_, pending_.size() - pendingWritten_);
        if (n <= 0) {
            feedTimer_->start();
            return;
        }
        pendingWritten_ += n;
    }
    while (silenceLeft_ > 0) {
        const qint64 n = input_->write(silence_.constData(), std::min(silenceLeft_, silence_.size()));
        if (n <= 0) {
            feedTimer_->start();
            return;
        }
        silenceLeft_ -= n;
    }
    feedTimer_->stop();
    // The samples are in the stream now; the file's own memory may go.
    pending_.clear();
    pendingWritten_ = 0;
}

// Ends the current sound. A sink whose sound has run out is kept open for
// the next play; one still sounding is stopped, as nothing else takes back
// what it holds.
void QtWaveDevice::cut() {
    feedTimer_->stop();
    const bool writing = pendingWritten_ < pending_.size() || silenceLeft_ > 0;
    pending_.clear();
    pendingWritten_ = 0;
    silenceLeft_ = 0;
    if (!sink_) {
        return;
    }
    if (writing || sink_->state() == QAudio::ActiveState || !usable(*sink_)) {
        sink_.reset();
        keepsSpare_ = true;
        // Ready for the next play, when the user stopped this one.
        QTimer::singleShot(0, feedContext_.get(), [this] { openSpare(); });
    } else {
        idle_.push_back(OpenSink{std::move(sink_), input_, output_, sinkFormat_});
        if (idle_.size() > kMaxIdleSinks) {
            idle_.erase(idle_.begin());
        }
    }
    input_ = nullptr;
}

QtWaveDevice::OpenSink QtWaveDevice::takeIdle(const QAudioDevice& output, const QAudioFormat& format) {
    // A sink that failed while it waited, or that sounds on an output no
    // longer chosen, is of no further use.
    std::erase_if(idle_, [&output](const OpenSink& s) { return !usable(*s.sink) || !(s.output == output); });
    for (auto it = idle_.rbegin(); it != idle_.rend(); ++it) {
        if (it->format == format) {
            OpenSink found = std::move(*it);
            idle_.erase(std::next(it).base());
            return found;
        }
    }
    return {};
}

QtWaveDevice::OpenSink QtWaveDevice::startSink(const QAudioDevice& output, const QAudioFormat& format) {
    OpenSink s;
    s.sink.reset(new QAudioSink(output, format));
    s.sink->setBufferSize(static_cast<qsizetype>(format.bytesForDuration(kSinkBufferMs * 1000)));
    s.input = s.sink->start();
    if (s.input == nullptr || !usable(*s.sink)) {
        return {};
    }
    s.output = output;
    s.format = format;
    return s;
}

void QtWaveDevice::openSpare() {
    // The output and format of the last sound; none before the first.
    if (output_.isNull() || !sinkFormat_.isValid()) {
        return;
    }
    for (const OpenSink& s : idle_) {
        if (s.output == output_ && s.format == sinkFormat_ && usable(*s.sink)) {
            return;
        }
    }
    OpenSink spare = startSink(output_, sinkFormat_);
    if (spare.sink) {
        idle_.push_back(std::move(spare));
        if (idle_.size() > kMaxIdleSinks) {
            idle_.erase(idle_.begin());
        }
    }
}

void QtWaveDevice::releaseSink() {
    feedTimer_->stop();
    pending_.clear();
    pendingWritten_ = 0;
    silenceLeft_ = 0;
    sink_.reset();
    input_ = nullptr;
}

void QtWaveDevice::releaseAllSinks() {
    releaseSink();
    idle_.clear();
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
