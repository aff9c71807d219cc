// SPDX-License-Identifier: GPL-3.0-or-later
// Decodes arbitrary bytes as a sound file, as a wave player opens one, and
// converts the samples to the layouts the sound device takes. Checks that a
// decoded wave holds exactly its frames of samples and that a conversion
// gives whole frames of the asked layout.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_support.h"
#include "platform/qt/wave_decoder.h"

namespace {

using platform::qt::PcmFormat;
using platform::qt::SampleType;

void checkConversion(const platform::qt::DecodedWave& wave, const PcmFormat& target) {
    const auto out = platform::qt::convertPcm(wave, target);
    const std::size_t frameBytes =
        static_cast<std::size_t>(target.channels) * platform::qt::bytesPerSample(target.sampleType);
    fuzz::check(out.size() % frameBytes == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto file = fuzz::scratch().write("sound.wav", fuzz::asBytes(data, size));
    const auto decoded = platform::qt::decodeWaveFile(file);
    if (!decoded.ok()) {
        fuzz::check(!decoded.error.empty());
        return 0;
    }
    const platform::qt::DecodedWave& wave = *decoded.wave;
    fuzz::check(wave.format.channels > 0 && wave.format.sampleRate > 0 && wave.frames >= 0);
    const auto samples =
        static_cast<std::size_t>(wave.frames) * static_cast<std::size_t>(wave.format.channels);
    if (wave.format.sampleType == SampleType::Int16) {
        fuzz::check(wave.int16Samples.size() == samples && wave.floatSamples.empty());
    } else {
        fuzz::check(wave.format.sampleType == SampleType::Float32);
        fuzz::check(wave.floatSamples.size() == samples && wave.int16Samples.empty());
    }
    fuzz::check(wave.byteSize() == samples * platform::qt::bytesPerSample(wave.format.sampleType));
    if (wave.frames > 0) {
        wave.sampleAt(wave.frames - 1, wave.format.channels - 1);
    }
    checkConversion(wave, {44100, 2, SampleType::Int16});
    checkConversion(wave, {8000, 1, SampleType::UInt8});
    checkConversion(wave, {wave.format.sampleRate, 3, SampleType::Float32});
    return 0;
}
