// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAudio>
#include <QAudioDevice>
#include <QAudioFormat>
#include <QByteArray>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/files/program_folder.h"
#include "platform/qt/wave_decoder.h"
#include "platform/sound/wave_player.h"

class QAudioSink;
class QIODevice;
class QTimer;

namespace platform::qt {

// Which output a player sounds on; asked at every Play, so that a headset
// plugged in mid-game is used from the next sound on.
using AudioOutputChooser = std::function<QAudioDevice()>;

// The system's default output.
QAudioDevice defaultAudioOutput();

// How much sound a player's sink holds ahead of the output, in milliseconds:
// short, so a sound starts as its command is given.
inline constexpr int kSinkBufferMs = 20;

// A wave player on Qt Multimedia: each player has its own audio sink, so the
// players sound over one another, and a new play on one cuts only its own
// sound. The whole file is decoded at Open (from the cache when it is
// unchanged) and pushed from memory at Play, which returns at once.
//
// Opening an audio stream takes a round trip to the sound server, which the
// user hears as a late click; so a player keeps its sink open once its sound
// has ended, and the next play of the same format on the same output only
// queues samples into it. A sound that is still going when the next command
// comes cannot be taken back from a sink, so that sink is stopped, which
// silences it at once, and the play goes to a spare sink that was opened
// while nothing was asked of the player.
// Any failure (a missing or unreadable file, no output device, a format the
// device refuses) leaves the player silent; nothing is raised or shown.
class QtWaveDevice final : public WaveDevice {
  public:
    QtWaveDevice(ProgramFolder folder, std::string playerName, std::shared_ptr<WaveCache> cache,
                 AudioOutputChooser chooseOutput = defaultAudioOutput);
    ~QtWaveDevice() override;
    QtWaveDevice(const QtWaveDevice&) = delete;
    QtWaveDevice& operator=(const QtWaveDevice&) = delete;

    void setNotify(bool on) override;
    void setWait(bool on) override;
    void setShareable(bool on) override;
    void setDeviceType(const std::string& type) override;
    void setFileName(const std::string& path) override;
    void command(const std::string& name) override;

    // What a test or a diagnostic may look at.
    bool isOpen() const { return wave_ != nullptr; }
    const DecodedWave* openWave() const { return wave_.get(); }
    QAudio::State sinkState() const;
    // The sink sounding the current play; null once the player is closed or
    // stopped, though its sinks may stay open for the next play.
    QAudioSink* sink() const { return sink_.get(); }
    // How many open sinks wait, silent, for this player's next play.
    std::size_t idleSinkCount() const { return idle_.size(); }
    // Why the last command left the player silent; empty when it did not.
    const std::string& lastProblem() const { return lastProblem_; }

  private:
    void close();
    void open();
    void play(bool waitForEnd);
    void stop();
    void releaseSink();
    void releaseAllSinks();
    void cut();
    void pump();
    void openSpare();
    void waitUntilSilent();
    QAudioFormat sinkFormatFor(const QAudioDevice& output) const;
    QByteArray samplesFor(const QAudioFormat& format);
    void fail(std::string why);

    ProgramFolder folder_;
    std::string playerName_;
    std::shared_ptr<WaveCache> cache_;
    AudioOutputChooser chooseOutput_;
    std::string fileName_;
    bool waitNext_ = false;
    std::string lastProblem_;

    // The open file; null while the player is closed.
    std::shared_ptr<const DecodedWave> wave_;
    // The samples of `convertedFrom_` laid out for a sink that wants another
    // format, kept across Close so that a sound replayed every second is
    // converted once.
    std::shared_ptr<const DecodedWave> convertedFrom_;
    PcmFormat convertedFormat_;
    std::vector<std::byte> converted_;

    // A sink that is done with is stopped at once, which ends its sound, and
    // deleted from the event loop: deleting an audio sink processes events,
    // which must not happen in the middle of a command. The buffer it reads
    // is its child and goes with it.
    struct RetireSink {
        void operator()(QAudioSink* sink) const;
    };
    using SinkPtr = std::unique_ptr<QAudioSink, RetireSink>;

    // A started sink and the stream it writes into.
    struct OpenSink {
        SinkPtr sink;
        QIODevice* input = nullptr;
        QAudioDevice output;
        QAudioFormat format;
    };
    OpenSink takeIdle(const QAudioDevice& output, const QAudioFormat& format);
    static OpenSink startSink(const QAudioDevice& output, const QAudioFormat& format);

    SinkPtr sink_;
    QIODevice* input_ = nullptr;
    QAudioDevice output_;
    QAudioFormat sinkFormat_;
    // Open sinks with no sound of this player in them, the most recent last.
    std::vector<OpenSink> idle_;
    // Whether a sound of this player was ever cut: such a player keeps a
    // spare sink open, so that the cut costs no new stream.
    bool keepsSpare_ = false;

    // What is still to be written of the current sound, then the silence
    // that follows it: without that, a sound shorter than the stream's
    // start threshold would wait in the stream for the next one.
    QByteArray pending_;
    qsizetype pendingWritten_ = 0;
    qsizetype silenceLeft_ = 0;
    QByteArray silence_;
    // Feeds what the sink could not take at once; also the context of the
    // deferred opening of a spare, so both end with the player.
    std::unique_ptr<QObject> feedContext_;
    QTimer* feedTimer_ = nullptr;
};

// A device for the player `playerName`, with a cache of its own.
std::unique_ptr<WaveDevice> createQtWaveDevice(const ProgramFolder& folder, const std::string& playerName);

// A device that shares `cache` with the other players of the program, so a
// file that two players open is decoded and held once.
std::unique_ptr<WaveDevice> createQtWaveDevice(const ProgramFolder& folder, const std::string& playerName,
                                               std::shared_ptr<WaveCache> cache);

}  // namespace platform::qt
