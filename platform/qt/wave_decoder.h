// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform::qt {

enum class SampleType { UInt8, Int16, Int32, Float32 };

std::size_t bytesPerSample(SampleType type);

// The layout of interleaved samples: every frame holds one sample per channel.
struct PcmFormat {
    int sampleRate = 0;
    int channels = 0;
    SampleType sampleType = SampleType::Int16;
    friend bool operator==(const PcmFormat&, const PcmFormat&) = default;
};

// A whole wave file decoded into memory. Files of up to 16 bits (and the
// compressed ones, which carry no more) decode to 16-bit samples; 24-bit,
// 32-bit and floating-point files decode to float, so nothing they hold is lost.
struct DecodedWave {
    PcmFormat format;  // Int16 or Float32
    std::int64_t frames = 0;
    std::vector<std::int16_t> int16Samples;  // interleaved, when the format is Int16
    std::vector<float> floatSamples;         // interleaved, when the format is Float32

    const std::byte* data() const;
    std::size_t byteSize() const;
    double seconds() const;
    // One sample as a float in [-1, 1] (a float file may go beyond).
    float sampleAt(std::int64_t frame, int channel) const;
};

struct WaveDecodeResult {
    std::shared_ptr<const DecodedWave> wave;  // null when the file could not be decoded
    std::string error;                        // why, for a diagnostic line
    bool ok() const { return wave != nullptr; }
};

// A decoded file larger than this is refused: a player holds its file whole in
// memory, and a sound effect is seconds long, not an album.
inline constexpr std::size_t kMaxDecodedBytes = std::size_t{256} << 20;

// Decodes any file libsndfile reads (wave files in PCM of 8 to 32 bits, float,
// IMA and MS ADPCM, u-law, A-law; any channel count and rate). Never throws.
WaveDecodeResult decodeWaveFile(const std::filesystem::path& path);

// The wave's samples in another layout: the rate is converted by linear
// interpolation, a mono sound goes to every output channel, several channels
// mixed down to mono are averaged, and otherwise channel n feeds channel n
// (extra output channels stay silent). Never throws; an impossible request
// (no channels, no rate, too large a result) gives an empty buffer.
std::vector<std::byte> convertPcm(const DecodedWave& wave, const PcmFormat& target);

// Decoded files kept in memory by path, so that a sound played every second
// costs one stat of its file and no decoding. An entry is used only while the
// file keeps the size and modification time it had when it was decoded.
// Least recently used entries give way once the held bytes pass the budget;
// a wave that is handed out stays valid for its holder regardless.
// Not thread-safe: it belongs to the user-interface thread, as the players do.
class WaveCache {
  public:
    static constexpr std::size_t kDefaultBudgetBytes = std::size_t{64} << 20;

    explicit WaveCache(std::size_t budgetBytes = kDefaultBudgetBytes) : budgetBytes_(budgetBytes) {}

    WaveDecodeResult load(const std::filesystem::path& path);

    // How many times a file was actually decoded.
    std::size_t decodeCount() const { return decodeCount_; }
    std::size_t heldBytes() const { return heldBytes_; }
    std::size_t entryCount() const { return entries_.size(); }

  private:
    // What one stat of the file says about it. The inode is compared too, so
    // a file replaced by another of the same size and time is still noticed.
    struct FileStamp {
        std::uintmax_t size = 0;
        std::int64_t modifiedNs = 0;
        std::uintmax_t inode = 0;
        std::uintmax_t device = 0;
        friend bool operator==(const FileStamp&, const FileStamp&) = default;
    };
    struct Entry {
        FileStamp stamp;
        std::shared_ptr<const DecodedWave> wave;
        std::uint64_t lastUse = 0;
    };

    void forget(std::map<std::filesystem::path, Entry>::iterator it);
    void trim();

    std::size_t budgetBytes_ = kDefaultBudgetBytes;
    std::map<std::filesystem::path, Entry> entries_;
    std::size_t heldBytes_ = 0;
    std::size_t decodeCount_ = 0;
    std::uint64_t useClock_ = 0;
};

}  // namespace platform::qt
