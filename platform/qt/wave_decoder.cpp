// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/wave_decoder.h"

#include <sndfile.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <new>
#include <stdexcept>
#include <system_error>

#include "platform/files/regular_file.h"
#include "platform/text/translation.h"

namespace platform::qt {

namespace {

// Rates outside this range are not sound a classroom can hear from a wave
// file; a header claiming one is damaged, and converting from it could ask
// for an absurd amount of memory.
constexpr int kMinSampleRate = 1000;
constexpr int kMaxSampleRate = 384000;
// The channel cap also bounds the buffer that readAll allocates per chunk: at most 4096 frames
// times 64 channels, which is 262,144 samples.
constexpr int kMaxChannels = 64;
// Frames requested from libsndfile per read. For example, a stereo 16-bit file reads through a
// buffer of 8,192 samples, which is 16 KiB.
constexpr sf_count_t kChunkFrames = 4096;

// Lets the unique_ptr call sf_close on every way out of decodeWaveFile, including an exception
// thrown while reading.
struct SndfileCloser {
    void operator()(SNDFILE* f) const { sf_close(f); }
};
using SndfilePtr = std::unique_ptr<SNDFILE, SndfileCloser>;

// Chooses the storage of the decoded wave. The subtypes listed here decode to Float32, and every
// other subtype decodes to Int16. Only the subtype bits are compared, so the container type does
// not matter.
bool keepsMoreThan16Bits(int format) {
    switch (format & SF_FORMAT_SUBMASK) {
        case SF_FORMAT_PCM_24:
        case SF_FORMAT_PCM_32:
        case SF_FORMAT_FLOAT:
        case SF_FORMAT_DOUBLE:
        case SF_FORMAT_ALAC_20:
        case SF_FORMAT_ALAC_24:
        case SF_FORMAT_ALAC_32:
            return true;
        default:
            return false;
    }
}

// These two overloads let readAll pick sf_readf_short or sf_readf_float from its Sample type
// alone.
sf_count_t readFrames(SNDFILE* f, std::int16_t* out, sf_count_t n) {
    return sf_readf_short(f, out, n);
}
sf_count_t readFrames(SNDFILE* f, float* out, sf_count_t n) {
    return sf_readf_float(f, out, n);
}

// Reads in chunks to the real end of the data: a damaged header may claim
// more or fewer frames than the file holds, so its count only sizes the
// first reservation, and only as far as the file's size makes plausible.
template <class Sample>
std::string readAll(SNDFILE* f, const SF_INFO& info, std::uintmax_t fileBytes, std::vector<Sample>& samples,
                    std::int64_t& frames) {
    const auto channels = static_cast<std::size_t>(info.channels);
    // The cap counts samples, not bytes. For float that is 256 MiB / 4 = 67,108,864 samples.
    const std::size_t maxSamples = kMaxDecodedBytes / sizeof(Sample);
    // No wave encoding packs more than 16 samples into a byte.
    const std::uintmax_t plausible = std::min<std::uintmax_t>(fileBytes * 16, maxSamples);
    // A header that claims zero or fewer frames reserves nothing, and the loop below grows the
    // vector as it reads.
    if (info.frames > 0) {
        // For example, a 1,000,000-byte file claiming 10^9 stereo frames would claim 2·10^9
        // samples. It reserves only min(2·10^9, 16,000,000) = 16,000,000 samples.
        const auto claimed = static_cast<std::uintmax_t>(info.frames) * channels;
        samples.reserve(static_cast<std::size_t>(std::min(claimed, plausible)));
    }
    std::vector<Sample> chunk(static_cast<std::size_t>(kChunkFrames) * channels);
    frames = 0;
    for (;;) {
        const sf_count_t got = readFrames(f, chunk.data(), kChunkFrames);
        // Zero or fewer frames means end of data or a failure. sf_error after the loop tells
        // which.
        if (got <= 0) {
            break;
        }
        const auto count = static_cast<std::size_t>(got) * channels;
        // This is checked before inserting, so the vector never grows past the cap. On this error
        // the caller discards the partly filled wave.
        if (samples.size() + count > maxSamples) {
            return platform::tr("the decoded sound is too large to hold in memory");
        }
        // Only the frames actually read are copied, because the last chunk is usually partial.
        samples.insert(samples.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(count));
        frames += got;
    }
    if (sf_error(f) != SF_ERR_NO_ERROR) {
        return platform::fill(platform::tr("decoding failed: %1"), {sf_strerror(f)});
    }
    // An empty string means success, which decodeWaveFile tests with error.empty().
    return {};
}

// Builds the value from the last byte back to the first. For example, bytes {0x34, 0x12} with
// bytes = 2 give 0x1234.
std::uint32_t littleEndian(const unsigned char* p, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        v = (v << 8) | p[i];
    }
    return v;
}

// ADPCM wave files hold whole blocks; the 'fact' chunk says how many frames
// are sound, and libsndfile decodes the padding of the last block as well.
// Returns the frames to keep: the fact count when it falls within the last
// block, or all decoded frames. libsndfile itself writes a stereo IMA file
// whose fact count is the padded count divided by the channels, which would
// halve the sound; that exact value is not trusted.
std::int64_t framesDeclared(const std::filesystem::path& path, int subtype, std::int64_t decoded) {
    // The file is opened again by path, apart from libsndfile's descriptor. Any read failure or
    // non-RIFF/WAVE header keeps every decoded frame.
    std::ifstream in(path, std::ios::binary);
    unsigned char riff[12] = {};
    if (!in.read(reinterpret_cast<char*>(riff), sizeof riff) || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "WAVE", 4) != 0) {
        return decoded;
    }
    std::int64_t samplesPerBlock = 0;
    std::int64_t channels = 0;
    // -1 marks the fact chunk as not found, since 0 is a valid count.
    std::int64_t fact = -1;
    // At most 64 chunks are examined, so a file of many small chunks ends the scan early and keeps
    // all decoded frames.
    for (int chunk = 0; chunk < 64 && in; ++chunk) {
        unsigned char head[8] = {};
        if (!in.read(reinterpret_cast<char*>(head), sizeof head)) {
            break;
        }
        const std::uint32_t size = littleEndian(head + 4, 4);
        // The next chunk's offset is taken before the body is read. RIFF pads odd bodies by one
        // byte, so a size of 5 skips 6.
        const std::streamoff next = static_cast<std::streamoff>(in.tellg()) + size + (size & 1);
        // 20 bytes are needed to reach the two bytes at offset 18, read here as samples per block.
        // The channel count sits at offset 2.
        if (std::memcmp(head, "fmt ", 4) == 0 && size >= 20) {
            unsigned char fmt[20] = {};
            if (!in.read(reinterpret_cast<char*>(fmt), sizeof fmt)) {
                break;
            }
            channels = littleEndian(fmt + 2, 2);
            samplesPerBlock = littleEndian(fmt + 18, 2);
        } else if (std::memcmp(head, "fact", 4) == 0 && size >= 4) {
            unsigned char count[4] = {};
            if (!in.read(reinterpret_cast<char*>(count), sizeof count)) {
                break;
            }
            fact = littleEndian(count, 4);
        }
        if (fact >= 0 && samplesPerBlock > 0) {
            break;
        }
        // Jumps to the next chunk whether or not this chunk's body was read, so partial reads of
        // fmt or fact do not misalign the scan.
        in.seekg(next);
    }
    // For example, with 505 samples per block and 1,010 decoded frames, a fact of 1,000 is kept
    // (1,010 − 1,000 = 10 < 505). A fact of 400 is not (610 ≥ 505), so all frames stay.
    if (fact < 0 || samplesPerBlock <= 0 || fact > decoded || decoded - fact >= samplesPerBlock) {
        return decoded;
    }
    // For example, stereo IMA with 1,017 samples per block, 1,017 decoded frames and a fact of 508
    // passes the test above (1,017 − 508 < 1,017). It equals 1,017 / 2, so all 1,017 frames are
    // kept.
    if ((subtype & SF_FORMAT_SUBMASK) == SF_FORMAT_IMA_ADPCM && channels > 1 && fact == decoded / channels) {
        return decoded;
    }
    return fact;
}

// convertPcm applies this only to integer targets; float output keeps values beyond ±1.
float clampUnit(float v) {
    return std::clamp(v, -1.0f, 1.0f);
}

// memcpy writes each type into the byte buffer without assuming its alignment.
void storeSample(std::byte* out, SampleType type, float v) {
    switch (type) {
        case SampleType::UInt8: {
            // Unsigned 8-bit is centred on 128: −1 gives 0, 0 gives 128, and 1 gives 256, clamped
            // to 255.
            const auto s = static_cast<std::uint8_t>(std::clamp(std::lround(v * 128.0f) + 128L, 0L, 255L));
            std::memcpy(out, &s, sizeof s);
            break;
        }
        case SampleType::Int16: {
            // For example, 1.0 scales to 32,768 and is clamped to 32,767, while −0.5 gives
            // −16,384.
            const auto s = static_cast<std::int16_t>(std::clamp(std::lround(v * 32768.0f), -32768L, 32767L));
            std::memcpy(out, &s, sizeof s);
            break;
        }
        case SampleType::Int32: {
            // Scaled in double because float's mantissa cannot hold 2^31 steps. The clamp comes
            // before the cast, so 1.0 × 2^31 cannot overflow int32.
            const double scaled =
                std::clamp(std::round(static_cast<double>(v) * 2147483648.0), -2147483648.0, 2147483647.0);
            const auto s = static_cast<std::int32_t>(scaled);
            std::memcpy(out, &s, sizeof s);
            break;
        }
        case SampleType::Float32:
            std::memcpy(out, &v, sizeof v);
            break;
    }
}

}  // namespace

// The sizes match the bytes storeSample writes for each type.
std::size_t bytesPerSample(SampleType type) {
    switch (type) {
        case SampleType::UInt8:
            return 1;
        case SampleType::Int16:
            return 2;
        case SampleType::Int32:
        case SampleType::Float32:
            return 4;
    }
    return 0;
}

// Returns the vector that sampleType names, viewed as bytes.
const std::byte* DecodedWave::data() const {
    return format.sampleType == SampleType::Float32 ? reinterpret_cast<const std::byte*>(floatSamples.data())
                                                    : reinterpret_cast<const std::byte*>(int16Samples.data());
}

std::size_t DecodedWave::byteSize() const {
    return format.sampleType == SampleType::Float32 ? floatSamples.size() * sizeof(float)
                                                    : int16Samples.size() * sizeof(std::int16_t);
}

double DecodedWave::seconds() const {
    return format.sampleRate > 0 ? static_cast<double>(frames) / format.sampleRate : 0.0;
}

// Samples are interleaved, so the index is frame × channels + channel. The caller keeps frame
// below frames and channel below channels. Int16 is divided by 32,768, so −32,768 maps to −1.0 and
// 32,767 to just under 1.
float DecodedWave::sampleAt(std::int64_t frame, int channel) const {
    const auto i = static_cast<std::size_t>(frame * format.channels + channel);
    return format.sampleType == SampleType::Float32 ? floatSamples[i]
                                                    : static_cast<float>(int16Samples[i]) / 32768.0f;
}

WaveDecodeResult decodeWaveFile(const std::filesystem::path& path) {
    WaveDecodeResult result;
    try {
        // A sound file named in the settings may be anything: only a regular
        // file is opened, so a named pipe or a device cannot block the player.
        RegularFile opened = RegularFile::open(path);
        if (!opened.ok()) {
            result.error =
                path.string() + ": " +
                (opened.notAFile() ? platform::fill(platform::tr("it is %1, not a file"), {opened.reason()})
                                   : opened.reason());
            return result;
        }
        // The size must be read before release() hands the descriptor over. It feeds readAll's
        // plausibility cap.
        const std::uintmax_t fileBytes = opened.size();
        SF_INFO info{};
        // With SF_TRUE, sf_close also closes the descriptor, so ownership passes from RegularFile
        // to the SndfilePtr.
        SndfilePtr file(sf_open_fd(opened.release(), SFM_READ, &info, SF_TRUE));
        if (!file) {
            // With a null handle, sf_strerror reports why the last open failed.
            result.error = path.string() + ": " + sf_strerror(nullptr);
            return result;
        }
        // Checked before readAll, which sizes its chunk buffer from the channel count.
        if (info.channels <= 0 || info.channels > kMaxChannels) {
            result.error =
                path.string() + ": " +
                platform::fill(platform::tr("unsupported channel count %1"), {std::to_string(info.channels)});
            return result;
        }
        if (info.samplerate < kMinSampleRate || info.samplerate > kMaxSampleRate) {
            result.error =
                path.string() + ": " +
                platform::fill(platform::tr("unsupported sample rate %1"), {std::to_string(info.samplerate)});
            return result;
        }
        auto wave = std::make_shared<DecodedWave>();
        wave->format.sampleRate = info.samplerate;
        wave->format.channels = info.channels;
        std::string error;
        if (keepsMoreThan16Bits(info.format)) {
            wave->format.sampleType = SampleType::Float32;
            error = readAll(file.get(), info, fileBytes, wave->floatSamples, wave->frames);
        } else {
            wave->format.sampleType = SampleType::Int16;
            error = readAll(file.get(), info, fileBytes, wave->int16Samples, wave->frames);
        }
        if (!error.empty()) {
            result.error = path.string() + ": " + error;
            return result;
        }
        // Only ADPCM inside WAV is trimmed to the fact count.
        const int subtype = info.format & SF_FORMAT_SUBMASK;
        if ((info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_WAV &&
            (subtype == SF_FORMAT_IMA_ADPCM || subtype == SF_FORMAT_MS_ADPCM)) {
            wave->frames = framesDeclared(path, subtype, wave->frames);
            // ADPCM always decodes to Int16, so int16Samples is the vector in use. framesDeclared
            // never returns more than the decoded frames, so this only shrinks it, dropping the
            // padding of the last block.
            wave->int16Samples.resize(static_cast<std::size_t>(wave->frames) * wave->format.channels);
        }
        // The wave is stored last, so every earlier return leaves result.wave null.
        result.wave = std::move(wave);
    } catch (const std::exception& e) {
        // Out of memory on a huge file, mostly: the player stays silent.
        result.wave.reset();
        result.error = path.string() + ": " + e.what();
    }
    return result;
}

std::vector<std::byte> convertPcm(const DecodedWave& wave, const PcmFormat& target) {
    std::vector<std::byte> out;
    if (target.channels <= 0 || target.sampleRate <= 0 || wave.format.channels <= 0 ||
        wave.format.sampleRate <= 0 || wave.frames <= 0) {
        return out;
    }
    // An identical layout is a plain byte copy, with no resampling.
    if (target == wave.format) {
        out.assign(wave.data(), wave.data() + wave.byteSize());
        return out;
    }
    const int srcRate = wave.format.sampleRate;
    const int srcChannels = wave.format.channels;
    // Ceiling division. For example, 1,000 frames from 44,100 to 48,000 Hz give (48,000,000 +
    // 44,099) / 44,100 = 1,089 frames.
    const std::int64_t outFrames =
        srcRate == target.sampleRate
            ? wave.frames
            : (wave.frames * target.sampleRate + srcRate - 1) / static_cast<std::int64_t>(srcRate);
    const std::size_t sampleBytes = bytesPerSample(target.sampleType);
    const auto frameBytes = sampleBytes * static_cast<std::size_t>(target.channels);
    // The size is checked before resize, so a huge request returns empty instead of allocating.
    if (outFrames <= 0 || static_cast<std::uintmax_t>(outFrames) > kMaxDecodedBytes / frameBytes) {
        return out;
    }
    try {
        out.resize(static_cast<std::size_t>(outFrames) * frameBytes);
    } catch (const std::exception&) {
        return {};
    }
    // For example, 22,050 to 44,100 Hz gives a step of 0.5, so output frame 3 reads at 1.5,
    // halfway between source frames 1 and 2.
    const double step = static_cast<double>(srcRate) / target.sampleRate;
    const std::int64_t lastFrame = wave.frames - 1;
    std::byte* p = out.data();
    for (std::int64_t i = 0; i < outFrames; ++i) {
        const double pos = static_cast<double>(i) * step;
        // Clamping to the last frame makes the extra frames from the rounded-up count repeat the
        // final sample instead of reading past the end.
        const auto i0 = std::min(static_cast<std::int64_t>(pos), lastFrame);
        const auto i1 = std::min(i0 + 1, lastFrame);
        const auto frac = static_cast<float>(pos - static_cast<double>(i0));
        auto at = [&](int ch) {
            const float a = wave.sampleAt(i0, ch);
            // A whole position skips the second read.
            return frac == 0.0f ? a : a + (wave.sampleAt(i1, ch) - a) * frac;
        };
        for (int c = 0; c < target.channels; ++c) {
            float v = 0.0f;
            if (srcChannels == 1) {
                v = at(0);
            } else if (target.channels == 1) {
                for (int s = 0; s < srcChannels; ++s) {
                    v += at(s);
                }
                v /= static_cast<float>(srcChannels);
            } else if (c < srcChannels) {
                v = at(c);
            }
            storeSample(p, target.sampleType, target.sampleType == SampleType::Float32 ? v : clampUnit(v));
            p += sampleBytes;
        }
    }
    return out;
}

WaveDecodeResult WaveCache::load(const std::filesystem::path& path) {
    struct stat info {};
    const bool found = ::stat(path.c_str(), &info) == 0;
    // errno is saved right after stat, before later calls can change it.
    const int statError = errno;
    FileStamp stamp;
    if (found) {
        stamp.size = static_cast<std::uintmax_t>(info.st_size);
        // Nanosecond modification time from POSIX st_mtim, so two writes within one second still
        // differ.
        stamp.modifiedNs = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
        stamp.inode = static_cast<std::uintmax_t>(info.st_ino);
        stamp.device = static_cast<std::uintmax_t>(info.st_dev);
    }
    auto it = entries_.find(path);
    // A vanished file drops its entry, so its bytes stop counting against the budget.
    if (!found) {
        if (it != entries_.end()) {
            forget(it);
        }
        WaveDecodeResult missing;
        missing.error = path.string() + ": " + std::generic_category().message(statError);
        return missing;
    }
    if (it != entries_.end()) {
        if (it->second.stamp == stamp) {
            // A hit only refreshes its recency; nothing is decoded.
            it->second.lastUse = ++useClock_;
            return WaveDecodeResult{it->second.wave, {}};
        }
        // A stale entry is removed before decoding, so heldBytes_ no longer counts it.
        forget(it);
    }
    WaveDecodeResult decoded = decodeWaveFile(path);
    // Failed attempts count too.
    ++decodeCount_;
    // Failures are not cached, so the next load tries again.
    if (!decoded.ok()) {
        return decoded;
    }
    try {
        Entry entry;
        entry.stamp = stamp;
        entry.wave = decoded.wave;
        entry.lastUse = ++useClock_;
        entries_.emplace(path, std::move(entry));
        // The bytes are added only after emplace succeeds, so a throw leaves the count unchanged.
        // trim may then evict the new entry itself.
        heldBytes_ += decoded.wave->byteSize();
        trim();
    } catch (const std::exception&) {
        // Not kept: the caller still gets its sound.
    }
    return decoded;
}

// Keeps heldBytes_ equal to the sum of the entries' byte sizes. The iterator must be valid.
void WaveCache::forget(std::map<std::filesystem::path, Entry>::iterator it) {
    heldBytes_ -= it->second.wave->byteSize();
    entries_.erase(it);
}

void WaveCache::trim() {
    // The newest entry goes last, so a file larger than the whole budget is
    // simply not kept.
    while (heldBytes_ > budgetBytes_ && !entries_.empty()) {
        // A linear scan for the smallest lastUse. useClock_ only increases, so each value is
        // unique.
        auto oldest = entries_.begin();
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->second.lastUse < oldest->second.lastUse) {
                oldest = it;
            }
        }
        forget(oldest);
    }
}

}  // namespace platform::qt
