// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/wave_device_qt.h"

#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/stat.h>

#include <QAudioSink>
#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <numbers>

#include "tests/qt/qt_test_application.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;
using platform::ProgramFolder;
using platform::qt::convertPcm;
using platform::qt::DecodedWave;
using platform::qt::decodeWaveFile;
using platform::qt::PcmFormat;
using platform::qt::QtWaveDevice;
using platform::qt::SampleType;
using platform::qt::WaveCache;

namespace {

using wadeway_test::TempFolder;

// Writes the bytes as they stand in binary mode, replacing any file; used for cut or patched
// copies of a written wave.
void writeBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

// Reads the whole file in binary into one string, so offsets into it are byte offsets into the
// file.
std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A test tone: a different sine on every channel, kept below full scale.
double tone(int frame, int channel) {
    // Channel c runs at 0.01 + 0.013·c cycles per frame with phase offset c, so channel 0 repeats
    // every 100 frames and channel 1 about every 43.5; swapped channels then differ by far more
    // than any tolerance.
    return 0.8 * std::sin(2.0 * std::numbers::pi * (frame * (0.01 + 0.013 * channel)) + channel);
}

// The tone as a file of `bits` bits would hold it exactly.
double quantized(double v, int bits) {
    // For 16 bits the step is 1/32768, so the value becomes a whole number of 32768ths that the
    // file stores without loss; for 8 bits the step is 1/128.
    const double scale = std::ldexp(1.0, bits - 1);
    return std::round(v * scale) / scale;
}

// Picks which libsndfile write call feeds the file: short, int or float buffers, which the library
// converts into the file's subtype.
enum class Writer { Short, Int, Float };

// Describes one file to write; the defaults give 1001 frames of 16-bit mono at 22050 Hz.
struct WaveSpec {
    int subtype = SF_FORMAT_PCM_16;
    int channels = 1;
    int rate = 22050;
    int frames = 1001;
    int bits = 16;  // resolution of the samples written; 0 for float
    Writer writer = Writer::Short;
};

// Writes the tone with libsndfile's own writer and returns what a lossless
// decoder must give back for each interleaved sample.
std::vector<double> writeTone(const fs::path& p, const WaveSpec& spec) {
    // Zero-initialised, then given the three fields libsndfile needs to open a file for writing.
    SF_INFO info{};
    info.samplerate = spec.rate;
    info.channels = spec.channels;
    info.format = SF_FORMAT_WAV | spec.subtype;
    SNDFILE* f = sf_open(p.c_str(), SFM_WRITE, &info);
    // A failed open is reported but does not stop the function: the expected values are still
    // built and returned, and the write below is skipped.
    EXPECT_NE(f, nullptr) << sf_strerror(nullptr);
    std::vector<double> expected;
    std::vector<short> shorts;
    std::vector<int> ints;
    std::vector<float> floats;
    for (int i = 0; i < spec.frames; ++i) {
        for (int c = 0; c < spec.channels; ++c) {
            // Quantizing first makes the written value already fit the file's bits, so
            // libsndfile's conversion loses nothing; for 24 bits v becomes a multiple of 2^-23,
            // and v·2^31 a multiple of 256 that a 24-bit file keeps exactly.
            const double v = spec.bits > 0 ? quantized(tone(i, c), spec.bits) : tone(i, c);
            switch (spec.writer) {
                case Writer::Short:
                    shorts.push_back(static_cast<short>(std::lround(v * 32768.0)));
                    // The expected sample is read back from the rounded short, so it matches what
                    // was written rather than the unrounded tone.
                    expected.push_back(shorts.back() / 32768.0);
                    break;
                case Writer::Int:
                    ints.push_back(static_cast<int>(std::llround(v * 2147483648.0)));
                    expected.push_back(ints.back() / 2147483648.0);
                    break;
                case Writer::Float:
                    floats.push_back(static_cast<float>(v));
                    expected.push_back(floats.back());
                    break;
            }
        }
    }
    // Each sf_writef_* call takes a count of frames, not samples, so each buffer holds frames ×
    // channels interleaved values.
    if (f != nullptr) {
        switch (spec.writer) {
            case Writer::Short:
                sf_writef_short(f, shorts.data(), spec.frames);
                break;
            case Writer::Int:
                sf_writef_int(f, ints.data(), spec.frames);
                break;
            case Writer::Float:
                sf_writef_float(f, floats.data(), spec.frames);
                break;
        }
        sf_close(f);
    }
    return expected;
}

// The root-mean-square difference from what was written: 0 for a lossless
// encoding, small for a lossy one that still carries the tone, large for
// channels swapped or samples misplaced.
double rmsDifference(const DecodedWave& wave, const std::vector<double>& expected) {
    double sum = 0;
    for (std::int64_t i = 0; i < wave.frames; ++i) {
        for (int c = 0; c < wave.format.channels; ++c) {
            // Position of sample c of frame i in the interleaved expected vector; with two
            // channels, frame 3's second sample is at 7.
            const auto k = static_cast<std::size_t>(i * wave.format.channels + c);
            const double d = wave.sampleAt(i, c) - expected[k];
            sum += d * d;
        }
    }
    return std::sqrt(sum / static_cast<double>(expected.size()));
}

TEST(WaveDecoder, DecodesEveryWaveEncodingToItsFramesRateChannelsAndSamples) {
    TempFolder dir{"wadeway-wave"};
    struct Case {
        const char* name;
        WaveSpec spec;
        SampleType decodedAs;
        double tolerance;  // of full scale; 0 for a lossless encoding
    };
    // Each case gives the subtype and writer, the sample type the decoder should produce, and an
    // rms tolerance as a fraction of full scale; 24-bit, 32-bit and float come back as Float32,
    // the rest as Int16. 32-bit gets 1e-7 because a Float32's 24-bit mantissa cannot hold every
    // 32-bit value; ADPCM and the two law encodings are lossy and get 0.03 and 0.015.
    const Case cases[] = {
        {"16-bit mono", {SF_FORMAT_PCM_16, 1, 22050, 1001, 16, Writer::Short}, SampleType::Int16, 0},
        {"16-bit stereo", {SF_FORMAT_PCM_16, 2, 44100, 1001, 16, Writer::Short}, SampleType::Int16, 0},
        {"8-bit", {SF_FORMAT_PCM_U8, 1, 11025, 1001, 8, Writer::Short}, SampleType::Int16, 0},
        {"24-bit stereo", {SF_FORMAT_PCM_24, 2, 48000, 1001, 24, Writer::Int}, SampleType::Float32, 0},
        {"32-bit", {SF_FORMAT_PCM_32, 1, 96000, 1001, 32, Writer::Int}, SampleType::Float32, 1e-7},
        {"float stereo", {SF_FORMAT_FLOAT, 2, 48000, 1001, 0, Writer::Float}, SampleType::Float32, 0},
        {"IMA ADPCM", {SF_FORMAT_IMA_ADPCM, 1, 22050, 2034, 16, Writer::Short}, SampleType::Int16, 0.03},
        {"IMA ADPCM stereo",
         {SF_FORMAT_IMA_ADPCM, 2, 22050, 4082, 16, Writer::Short},
         SampleType::Int16,
         0.03},
        {"MS ADPCM", {SF_FORMAT_MS_ADPCM, 1, 22050, 1001, 16, Writer::Short}, SampleType::Int16, 0.03},
        {"MS ADPCM stereo", {SF_FORMAT_MS_ADPCM, 2, 8000, 3000, 16, Writer::Short}, SampleType::Int16, 0.03},
        {"u-law", {SF_FORMAT_ULAW, 1, 8000, 1001, 16, Writer::Short}, SampleType::Int16, 0.015},
        {"A-law", {SF_FORMAT_ALAW, 1, 8000, 1001, 16, Writer::Short}, SampleType::Int16, 0.015},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir.path() / (std::string(c.name) + ".wav");
        const std::vector<double> expected = writeTone(file, c.spec);

        const auto result = decodeWaveFile(file);

        // ASSERT returns from the whole test function, so a case that fails to decode also ends
        // every case after it.
        ASSERT_TRUE(result.ok()) << result.error;
        const DecodedWave& wave = *result.wave;
        EXPECT_EQ(wave.frames, c.spec.frames);
        EXPECT_EQ(wave.format.sampleRate, c.spec.rate);
        EXPECT_EQ(wave.format.channels, c.spec.channels);
        EXPECT_EQ(wave.format.sampleType, c.decodedAs);
        // The size follows the decoded type, not the file's: 24-bit stereo with 1001 frames gives
        // 2002 samples at the Float32 width.
        EXPECT_EQ(wave.byteSize(), static_cast<std::size_t>(c.spec.frames * c.spec.channels) *
                                       platform::qt::bytesPerSample(c.decodedAs));
        // rmsDifference walks wave.frames and indexes expected by them, so it runs only when the
        // counts agree and cannot read past the vector.
        if (wave.frames == c.spec.frames) {
            EXPECT_LE(rmsDifference(wave, expected), c.tolerance);
        }
    }
}

TEST(WaveDecoder, AFileCutShortDecodesTheFramesItHolds) {
    TempFolder dir{"wadeway-wave"};
    const fs::path whole = dir.path() / "whole.wav";
    writeTone(whole, {SF_FORMAT_PCM_16, 1, 22050, 4000, 16, Writer::Short});
    const std::string bytes = readBytes(whole);
    // The header still claims 4000 frames; only 1000 follow it.
    const fs::path cut = dir.path() / "cut.wav";
    // Keeps a 44-byte header plus 1000 frames of 2 bytes each; this takes the sample data of this
    // 16-bit mono file to start at byte 44.
    writeBytes(cut, bytes.substr(0, 44 + 1000 * 2));

    const auto result = decodeWaveFile(cut);

    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.wave->frames, 1000);
}

TEST(WaveDecoder, AnAdpcmFileEndsWhereItsFactChunkSaysNotAtTheEndOfItsLastBlock) {
    TempFolder dir{"wadeway-wave"};
    // libsndfile writes IMA ADPCM with the padded count in its fact chunk; a
    // file from a recorder counts only the frames it took.
    const fs::path file = dir.path() / "recorded.wav";
    const std::vector<double> expected =
        writeTone(file, {SF_FORMAT_IMA_ADPCM, 1, 22050, 1017, 16, Writer::Short});
    std::string bytes = readBytes(file);
    // The first "fact" in the bytes is taken as the chunk id; its 4-byte size follows it, and the
    // frame count sits 8 bytes in.
    const auto fact = bytes.find("fact");
    ASSERT_NE(fact, std::string::npos);
    const std::uint32_t recorded = 1001;
    // Writes the count in host byte order, which matches the file's little-endian field on a
    // little-endian machine.
    std::memcpy(bytes.data() + fact + 8, &recorded, sizeof recorded);
    writeBytes(file, bytes);

    const auto result = decodeWaveFile(file);

    ASSERT_TRUE(result.ok()) << result.error;
    // 1001 frames come back, neither the 1017 written nor a whole number of ADPCM blocks.
    EXPECT_EQ(result.wave->frames, 1001);
    EXPECT_EQ(result.wave->int16Samples.size(), 1001u);
    // Only the first 1001 frames are compared, and they still line up with the tone that was
    // written.
    EXPECT_LE(rmsDifference(*result.wave, expected), 0.03);
}

// Files a player can be pointed at that hold no usable sound.
class BrokenWaveFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        const fs::path good = dir.path() / "good.wav";
        writeTone(good, {SF_FORMAT_PCM_16, 1, 22050, 1000, 16, Writer::Short});
        const std::string bytes = readBytes(good);
        writeBytes(dir.path() / "empty.wav", "");
        writeBytes(dir.path() / "text.wav", "Question 1: what is the capital of France?\r\n");
        // 30 bytes ends partway through the fmt chunk, so the header is incomplete.
        writeBytes(dir.path() / "header-only.wav", bytes.substr(0, 30));
        std::string badRate = bytes;
        const std::uint32_t oneHertz = 1;
        // Offset 24 is 12 bytes of RIFF header, 8 of fmt chunk header, then 2 each for the format
        // tag and channel count.
        std::memcpy(badRate.data() + 24, &oneHertz, sizeof oneHertz);  // the fmt chunk's rate
        writeBytes(dir.path() / "bad-rate.wav", badRate);
        // A directory with a .wav name, which must be refused rather than read.
        fs::create_directory(dir.path() / "folder.wav");
        // Named in a settings file, a pipe would block the player and a
        // device never end: neither is opened.
        ::mkfifo((dir.path() / "pipe.wav").c_str(), 0600);
        // /dev/zero yields bytes forever, so a reader that did not check the file's type would
        // never finish.
        fs::create_symlink("/dev/zero", dir.path() / "zero.wav");
    }

    std::vector<std::string> names() const {
        // missing.wav is never created, covering a path that does not exist.
        return {"missing.wav",  "empty.wav",  "text.wav", "header-only.wav",
                "bad-rate.wav", "folder.wav", "pipe.wav", "zero.wav"};
    }

    TempFolder dir{"wadeway-wave"};
};

TEST_F(BrokenWaveFiles, DecodeWithAReasonAndNoSound) {
    for (const std::string& name : names()) {
        SCOPED_TRACE(name);
        const auto result = decodeWaveFile(dir.path() / name);
        EXPECT_FALSE(result.ok());
        // Each error must name the file it is about.
        EXPECT_NE(result.error.find(name), std::string::npos) << result.error;
    }
}

TEST_F(BrokenWaveFiles, LeaveAPlayerSilentAndRaiseNothing) {
    wadeway_test::ensureApplication();
    for (const std::string& name : names()) {
        SCOPED_TRACE(name);
        // A fresh device and cache for each name, so a file refused earlier leaves no state for
        // the next.
        QtWaveDevice device(ProgramFolder(dir.path()), "MMControl6", std::make_shared<WaveCache>());
        device.setFileName((dir.path() / name).string());
        // Close, Open and Play on a file that cannot be opened: each must return without throwing.
        EXPECT_NO_THROW({
            device.command("Close");
            device.command("Open");
            device.command("Play");
        });
        EXPECT_FALSE(device.isOpen());
        EXPECT_EQ(device.sink(), nullptr);
        // lastProblem holds the reason, so the silence is explained without raising anything.
        EXPECT_FALSE(device.lastProblem().empty());
    }
}

class WaveCacheTest : public ::testing::Test {
  protected:
    // Writes a 16-bit mono tone of the given length, so its decoded size is 2 bytes per frame.
    fs::path writeClick(const std::string& name, int frames) {
        const fs::path p = dir.path() / name;
        writeTone(p, {SF_FORMAT_PCM_16, 1, 22050, frames, 16, Writer::Short});
        return p;
    }

    TempFolder dir{"wadeway-wave"};
};

TEST_F(WaveCacheTest, HandsOutTheSameSoundWithoutDecodingWhileTheFileIsUnchanged) {
    const fs::path click = writeClick("Click01.wav", 500);
    WaveCache cache;

    const auto first = cache.load(click);
    const auto second = cache.load(click);

    ASSERT_TRUE(first.ok());
    // Both loads hand out the same shared wave, compared by pointer, and decodeCount shows that
    // the file was decoded once.
    EXPECT_EQ(first.wave, second.wave);
    EXPECT_EQ(cache.decodeCount(), 1u);
}

TEST_F(WaveCacheTest, DecodesAgainOnceTheFileChanges) {
    struct Case {
        const char* name;
        void (*change)(const fs::path& file);
        std::int64_t framesAfter;
    };
    const Case cases[] = {
        {"rewritten with another length",
         [](const fs::path& f) {
             writeTone(f, {SF_FORMAT_PCM_16, 1, 22050, 700, 16, Writer::Short});
         },
         700},
        {"same size, new contents, newer time",
         [](const fs::path& f) {
             // The size stays the same because the samples are the same tone and only the header's
             // rate changes; the time is pushed 2 s past the old stamp so the two stamps differ
             // however quickly the rewrite ran.
             const auto before = fs::last_write_time(f);
             writeTone(f, {SF_FORMAT_PCM_16, 1, 11025, 500, 16, Writer::Short});
             fs::last_write_time(f, before + std::chrono::seconds(2));
         },
         500},
        {"only touched",
         [](const fs::path& f) { fs::last_write_time(f, fs::last_write_time(f) + std::chrono::seconds(2)); },
         500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written again for every case, so each starts from the same 500-frame file and a new
        // cache.
        const fs::path click = writeClick("Click02.wav", 500);
        WaveCache cache;
        const auto before = cache.load(click);

        c.change(click);
        const auto after = cache.load(click);

        ASSERT_TRUE(after.ok()) << after.error;
        EXPECT_NE(after.wave, before.wave);
        EXPECT_EQ(after.wave->frames, c.framesAfter);
        EXPECT_EQ(cache.decodeCount(), 2u);
        // After the reload the new wave replaces the old one in the cache: a third load decodes
        // nothing and one entry remains.
        EXPECT_EQ(cache.load(click).wave, after.wave);
        EXPECT_EQ(cache.entryCount(), 1u);
    }
}

TEST_F(WaveCacheTest, ForgetsAFileThatIsGoneAndStillHandsOutNothingStale) {
    const fs::path click = writeClick("Click01.wav", 500);
    WaveCache cache;
    ASSERT_TRUE(cache.load(click).ok());

    fs::remove(click);

    // The cached wave is not handed out once the file is gone, and both its entry and its byte
    // count are dropped.
    EXPECT_FALSE(cache.load(click).ok());
    EXPECT_EQ(cache.entryCount(), 0u);
    EXPECT_EQ(cache.heldBytes(), 0u);
}

TEST_F(WaveCacheTest, LetsTheLeastRecentlyUsedSoundGoOnceOverBudget) {
    const fs::path a = writeClick("a.wav", 1000);  // 2000 bytes decoded
    const fs::path b = writeClick("b.wav", 1000);
    const fs::path c = writeClick("c.wav", 1000);
    // A budget of 4500 bytes holds two of these 2000-byte sounds but not three.
    WaveCache cache(4500);
    const auto heldA = cache.load(a);
    cache.load(b);
    cache.load(a);  // a is now the more recent

    // c brings the total to 6000, so b, the least recently used, is dropped, leaving a and c at
    // 4000 bytes.
    cache.load(c);

    EXPECT_EQ(cache.entryCount(), 2u);
    EXPECT_EQ(cache.heldBytes(), 4000u);
    // a was kept, so the same wave comes back without decoding; three decodes so far, for a, b and
    // c.
    EXPECT_EQ(cache.load(a).wave, heldA.wave);
    EXPECT_EQ(cache.decodeCount(), 3u);
    // b's entry is gone, so it must be decoded again.
    cache.load(b);
    EXPECT_EQ(cache.decodeCount(), 4u);
    // A sound handed out stays whole for its holder even after it goes.
    EXPECT_EQ(heldA.wave->int16Samples.size(), 1000u);
}

DecodedWave int16Wave(int rate, int channels, std::vector<std::int16_t> samples) {
    DecodedWave w;
    w.format = {rate, channels, SampleType::Int16};
    // frames counts per channel: 4 samples on 2 channels make 2 frames, and the integer division
    // drops any stray sample.
    w.frames = static_cast<std::int64_t>(samples.size()) / channels;
    w.int16Samples = std::move(samples);
    return w;
}

DecodedWave floatWave(int rate, int channels, std::vector<float> samples) {
    DecodedWave w;
    w.format = {rate, channels, SampleType::Float32};
    w.frames = static_cast<std::int64_t>(samples.size()) / channels;
    w.floatSamples = std::move(samples);
    return w;
}

std::vector<std::int16_t> asInt16(const std::vector<std::byte>& bytes) {
    std::vector<std::int16_t> out(bytes.size() / 2);
    // Reinterprets the bytes as native 16-bit samples; an odd trailing byte is left out.
    std::memcpy(out.data(), bytes.data(), out.size() * 2);
    return out;
}

TEST(PcmConversion, FitsRateAndChannelsToTheOutputDevice) {
    struct Case {
        const char* name;
        DecodedWave source;
        PcmFormat target;
        std::vector<std::int16_t> expected;
    };
    // Worked values: the stereo pairs average to (100+300)/2 = 200 and (-1000+0)/2 = -500;
    // doubling 0, 1000, -1000 inserts the midpoints 500 and 0, and the last sample, having nothing
    // after it, repeats as -1000; a float of 0.5 becomes 0.5 × 32768 = 16384.
    const Case cases[] = {
        {"mono goes to both channels",
         int16Wave(22050, 1, {100, -200, 300}),
         {22050, 2, SampleType::Int16},
         {100, 100, -200, -200, 300, 300}},
        {"stereo mixes down to its average",
         int16Wave(22050, 2, {100, 300, -1000, 0}),
         {22050, 1, SampleType::Int16},
         {200, -500}},
        {"stereo feeds the first two of six channels",
         int16Wave(22050, 2, {100, 300}),
         {22050, 6, SampleType::Int16},
         {100, 300, 0, 0, 0, 0}},
        {"doubling the rate interpolates between samples",
         int16Wave(22050, 1, {0, 1000, -1000}),
         {44100, 1, SampleType::Int16},
         {0, 500, 1000, 0, -1000, -1000}},
        {"halving the rate keeps every other sample",
         int16Wave(44100, 1, {10, 20, 30, 40, 50}),
         {22050, 1, SampleType::Int16},
         {10, 30, 50}},
        {"float beyond full scale is clipped",
         floatWave(22050, 1, {1.5f, -2.0f, 0.5f}),
         {22050, 1, SampleType::Int16},
         {32767, -32768, 16384}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(asInt16(convertPcm(c.source, c.target)), c.expected);
    }
}

TEST(PcmConversion, ScalesSamplesToEachSampleType) {
    const DecodedWave source = int16Wave(22050, 1, {16384, -32768, 0});
    // 16384 is half of full scale: UInt8 centres on 128 and adds 16384/256 = 64, giving 192;
    // -32768 maps to 0, and 0 maps to 128.
    std::vector<std::byte> u8 = convertPcm(source, {22050, 1, SampleType::UInt8});
    // Int32 shifts by 16 bits, so 16384 becomes 1<<30 and -32768 becomes INT32_MIN; Float32
    // divides by 32768, giving 0.5, -1.0 and 0.
    std::vector<std::byte> i32 = convertPcm(source, {22050, 1, SampleType::Int32});
    std::vector<std::byte> f32 = convertPcm(source, {22050, 1, SampleType::Float32});

    ASSERT_EQ(u8.size(), 3u);
    EXPECT_EQ(std::to_integer<int>(u8[0]), 192);
    EXPECT_EQ(std::to_integer<int>(u8[1]), 0);
    EXPECT_EQ(std::to_integer<int>(u8[2]), 128);
    std::array<std::int32_t, 3> ints{};
    ASSERT_EQ(i32.size(), sizeof ints);
    std::memcpy(ints.data(), i32.data(), sizeof ints);
    EXPECT_EQ(ints, (std::array<std::int32_t, 3>{1 << 30, INT32_MIN, 0}));
    std::array<float, 3> floats{};
    ASSERT_EQ(f32.size(), sizeof floats);
    std::memcpy(floats.data(), f32.data(), sizeof floats);
    EXPECT_EQ(floats, (std::array<float, 3>{0.5f, -1.0f, 0.0f}));
    // The sound's own layout comes back byte for byte.
    const auto same = convertPcm(source, source.format);
    EXPECT_EQ(asInt16(same), source.int16Samples);
}

// A program folder holding one sound, as the game installs it.
class WavePlayerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        wadeway_test::ensureApplication();
        // The folder name is lower case and the file is Ding.wav, so the Windows-style names used
        // below reach it only if letter case is ignored.
        fs::create_directories(dir.path() / "sound files");
        writeTone(dir.path() / "sound files" / "Ding.wav",
                  {SF_FORMAT_PCM_16, 1, 22050, 2205, 16, Writer::Short});
    }

    // Each player gets its own cache and the chooser that picks its output device; MMControl1 is
    // passed as given.
    std::unique_ptr<QtWaveDevice> player(platform::qt::AudioOutputChooser output) {
        return std::make_unique<QtWaveDevice>(ProgramFolder(dir.path()), "MMControl1",
                                              std::make_shared<WaveCache>(), std::move(output));
    }

    // No output device, whatever this machine has.
    static QAudioDevice noDevice() { return {}; }

    TempFolder dir{"wadeway-wave"};
};

TEST_F(WavePlayerTest, OpensTheFileNamedByTheFixedProgramPathIgnoringLetterCase) {
    auto device = player(noDevice);
    // A Windows path under Program Files is looked up in the program folder; the upper-case
    // DING.WAV and Sound Files still find the entries written above.
    device->setFileName("C:\\Program Files\\Wadeway\\Sound Files\\DING.WAV");

    device->command("Open");

    ASSERT_TRUE(device->isOpen()) << device->lastProblem();
    // 2205 frames at 22050 Hz is a tenth of a second.
    EXPECT_EQ(device->openWave()->frames, 2205);
}

TEST_F(WavePlayerTest, TheWholeCommandSequenceIsHarmlessWithAndWithoutAnOutputDevice) {
    // Once with no device and once with the machine's default, which may itself be null, so the
    // sequence must hold either way.
    const std::pair<const char*, platform::qt::AudioOutputChooser> outputs[] = {
        {"no device", noDevice},
        {"this machine's default", platform::qt::defaultAudioOutput},
    };
    for (const auto& [label, output] : outputs) {
        SCOPED_TRACE(label);
        auto device = player(output);
        // A player that was never opened shrugs every command off.
        device->command("Stop");
        device->command("Play");
        device->command("Close");
        EXPECT_FALSE(device->isOpen());

        // These settings are accepted with no effect the test can see; the Open below must still
        // succeed.
        device->setNotify(false);
        device->setWait(true);
        device->setShareable(false);
        device->setDeviceType("WaveAudio");
        device->setFileName("c:\\program files\\wadeway\\sound files\\ding.wav");
        device->command("Close");
        device->command("Open");
        device->command("Play");
        EXPECT_TRUE(device->isOpen()) << device->lastProblem();

        device->command("Stop");
        device->command("stop");
        EXPECT_TRUE(device->isOpen()) << "Stop leaves the file open";
        // Stopped or idle both pass; what is checked is that no sound is still active.
        EXPECT_NE(device->sinkState(), QAudio::ActiveState);

        // The file name is kept, so the next play sequence needs none.
        device->command("Close");
        EXPECT_FALSE(device->isOpen());
        device->command("Open");
        EXPECT_TRUE(device->isOpen());
        device->command("Close");
        // A second Close on a closed player is allowed and changes nothing.
        device->command("Close");
        EXPECT_FALSE(device->isOpen());
        EXPECT_EQ(device->sink(), nullptr);
    }
}

TEST_F(WavePlayerTest, UnknownCommandsAndSettingsChangeNothing) {
    auto device = player(noDevice);
    device->setFileName("c:\\program files\\wadeway\\sound files\\ding.wav");
    device->command("Open");

    // The empty name and Pause are included: none of these may close the file or record a problem.
    for (const char* name : {"Eject", "Record", "", "Prev", "Pause"}) {
        device->command(name);
    }
    device->setDeviceType("CDAudio");
    device->setShareable(true);

    EXPECT_TRUE(device->isOpen());
    EXPECT_TRUE(device->lastProblem().empty());
}

TEST_F(WavePlayerTest, WithoutAnOutputDevicePlayIsSilentButTheFileStaysOpen) {
    auto device = player(noDevice);
    device->setFileName("c:\\program files\\wadeway\\sound files\\ding.wav");
    device->command("Open");

    device->command("Play");

    EXPECT_TRUE(device->isOpen());
    EXPECT_EQ(device->sink(), nullptr);
    // The reason names the missing device, while the file stays open for a later Play.
    EXPECT_NE(device->lastProblem().find("no audio output device"), std::string::npos);
}

TEST_F(WavePlayerTest, PlayStartsAtOnceANewPlayCutsTheOldOneAndStopEndsIt) {
    // This and the other tests that need real sound skip on machines without an output device.
    if (platform::qt::defaultAudioOutput().isNull()) {
        GTEST_SKIP() << "this machine has no audio output device";
    }
    auto device = player(platform::qt::defaultAudioOutput);
    device->setFileName("c:\\program files\\wadeway\\sound files\\ding.wav");
    device->command("Open");

    device->command("Play");
    // QPointer turns null if the sink is deleted, so the checks below can tell a stopped sink from
    // a freed one.
    QPointer<QAudioSink> first = device->sink();
    ASSERT_NE(first, nullptr) << device->lastProblem();
    EXPECT_EQ(first->state(), QAudio::ActiveState);

    // No command may run the user's events: a handler giving the play
    // sequence would find itself re-entered.
    bool eventRan = false;
    // A zero-delay timer runs only when events are processed; if any command below ran the event
    // loop, eventRan would already be true at the check.
    QTimer::singleShot(0, [&eventRan] { eventRan = true; });
    device->command("Close");
    device->command("Open");
    device->command("Play");
    EXPECT_FALSE(eventRan);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->state(), QAudio::StoppedState) << "the new play cuts the old sound";
    EXPECT_EQ(device->sinkState(), QAudio::ActiveState);

    device->command("Stop");
    EXPECT_EQ(device->sinkState(), QAudio::StoppedState);
    EXPECT_TRUE(device->isOpen());
    // Processing events now runs the timer, showing it had only been waiting.
    QCoreApplication::processEvents();
    EXPECT_TRUE(eventRan);
}

// Runs events until the player's sound has run out; false if it never does.
bool untilSilent(QtWaveDevice& device) {
    // Five seconds is far beyond the 0.1 s sound; each pass processes events for up to 10 ms so
    // the sink's state can move on.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (device.sinkState() == QAudio::ActiveState) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

TEST_F(WavePlayerTest, ASoundThatHasEndedLeavesItsSinkOpenForTheNextPlay) {
    if (platform::qt::defaultAudioOutput().isNull()) {
        GTEST_SKIP() << "this machine has no audio output device";
    }
    auto device = player(platform::qt::defaultAudioOutput);
    device->setFileName("c:\\program files\\wadeway\\sound files\\ding.wav");
    device->command("Open");
    device->command("Play");
    QPointer<QAudioSink> first = device->sink();
    ASSERT_NE(first, nullptr) << device->lastProblem();
    bool stopped = false;
    // stopped records whether the first sink ever reached StoppedState, which would mean its
    // stream was closed between plays.
    QObject::connect(first, &QAudioSink::stateChanged,
                     [&stopped](QAudio::State state) { stopped = stopped || state == QAudio::StoppedState; });
    ASSERT_TRUE(untilSilent(*device));

    // Two rounds show the sink is reused after more than one replay.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        device->command("Close");
        EXPECT_EQ(device->sink(), nullptr);
        EXPECT_EQ(device->idleSinkCount(), 1U) << "Close keeps a silent sink open";
        device->command("Open");
        device->command("Play");
        // The replay goes to the sink that was kept, not to a new one.
        EXPECT_EQ(device->sink(), first.data()) << "the play queues into the sink already open";
        EXPECT_EQ(device->sinkState(), QAudio::ActiveState);
        ASSERT_TRUE(untilSilent(*device));
    }
    EXPECT_FALSE(stopped) << "the stream was never closed between plays";

    // The sink kept open is released with its player.
    device->command("Close");
    device.reset();
    QCoreApplication::processEvents();
    // Any deleteLater on the sinks is carried out by sending the posted DeferredDelete events,
    // which processEvents called outside an event loop does not do.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull()) << "a player's sinks go with it";
}

TEST_F(WavePlayerTest, APlayerWhoseSoundsAreCutKeepsASpareSinkOpen) {
    if (platform::qt::defaultAudioOutput().isNull()) {
        GTEST_SKIP() << "this machine has no audio output device";
    }
    auto device = player(platform::qt::defaultAudioOutput);
    device->setFileName("c:\\program files\\wadeway\\sound files\\ding.wav");
    device->command("Open");
    device->command("Play");
    QPointer<QAudioSink> first = device->sink();
    ASSERT_NE(first, nullptr) << device->lastProblem();
    EXPECT_EQ(device->idleSinkCount(), 0U) << "a player that never cut a sound keeps no spare";

    // The cut stops the sounding sink; the spare is opened only after the
    // command, from the event loop.
    device->command("Close");
    device->command("Open");
    device->command("Play");
    // The cut sink is stopped, not deleted, so first is still valid here.
    EXPECT_EQ(first->state(), QAudio::StoppedState);
    QPointer<QAudioSink> second = device->sink();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(device->idleSinkCount(), 0U);
    // Only now does the posted work run and open the spare.
    QCoreApplication::processEvents();
    ASSERT_EQ(device->idleSinkCount(), 1U);

    // The next cut sounds on the spare, and Stop silences it too.
    device->command("Close");
    device->command("Open");
    device->command("Play");
    EXPECT_EQ(second->state(), QAudio::StoppedState);
    EXPECT_EQ(device->idleSinkCount(), 0U) << "the spare took the sound";
    EXPECT_EQ(device->sinkState(), QAudio::ActiveState);
    device->command("Stop");
    EXPECT_EQ(device->sinkState(), QAudio::StoppedState);
    // After Stop the player has no sounding sink, and a new spare follows from the event loop, as
    // it does after a cut.
    EXPECT_EQ(device->sink(), nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(device->idleSinkCount(), 1U) << "a spare waits for the play after a Stop";
}

TEST(ShippedSounds, EveryDesignSoundDecodesAsAShortMonoWave) {
    // Reads the sounds from the data folder in the source tree, the files the game ships, not
    // files written by the test.
    const fs::path folder = fs::path(WADEWAY_SOURCE_DIR) / "data" / "sound files";
    const char* names[] = {"Applause.wav",   "Clapping.wav", "Laughing.wav",  "SexyWhistle.wav",
                           "GroupSnore.wav", "Burp.wav",     "Calculate.wav", "Click01.wav",
                           "FlyinOff.wav",   "Click02.wav",  "Ding.wav"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const auto result = decodeWaveFile(folder / name);
        ASSERT_TRUE(result.ok()) << result.error;
        EXPECT_EQ(result.wave->format.channels, 1);
        EXPECT_EQ(result.wave->format.sampleRate, 22050);
        // Each sound must last more than 0.02 s (441 frames at 22050 Hz) and at most 4 s.
        EXPECT_GT(result.wave->seconds(), 0.02);
        EXPECT_LE(result.wave->seconds(), 4.0);
    }
}

}  // namespace
