// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAudio>
#include <QAudioDevice>
#include <QAudioFormat>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/program_folder.h"
#include "platform/qt/wave_decoder.h"
#include "platform/wave_player.h"

class QAudioSink;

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
    QAudioSink* sink() const { return sink_.get(); }
    // Why the last command left the player silent; empty when it did not.
    const std::string& lastProblem() const { return lastProblem_; }

  private:
    void close();
    void open();
    void play(bool waitForEnd);
    void stop();
    void releaseSink();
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
    std::unique_ptr<QAudioSink, RetireSink> sink_;
};

// A device for the player `playerName`, with a cache of its own.
std::unique_ptr<WaveDevice> createQtWaveDevice(const ProgramFolder& folder, const std::string& playerName);

// A device that shares `cache` with the other players of the program, so a
// file that two players open is decoded and held once.
std::unique_ptr<WaveDevice> createQtWaveDevice(const ProgramFolder& folder, const std::string& playerName,
                                               std::shared_ptr<WaveCache> cache);

}  // namespace platform::qt
