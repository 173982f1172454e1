/*
 * Writes a generated sine tone to a WAV file in each listed sample format, decodes it again and
 * checks channel count, sample rate, length and both peaks. A table row pairs a writer with an
 * amplitude and the peak it must give, so one loop runs every format through the same checks.
 */
#include <algorithm>
#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "Engine/audio/SoundDecoder.h"
#include "support/TempDir.h"
#include "tools/assetgen/WavWriter.h"

namespace {

using Writer = std::function<void(const std::filesystem::path&, const std::vector<float>&)>;

struct DecodeCase {
    const char* Name;
    Writer Write;
    float Amplitude;
    // In 16-bit units: half of full scale is 16384, and an amplitude of 1.5 has to stop at 32767.
    int ExpectedPeak;
};

// 48 samples a period, so the crests fall on samples.
std::vector<float> Sine(float amplitude)
{
    // 50 whole periods; the first crest is at sample 12, a quarter of 48.
    std::vector<float> samples(2400);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = amplitude * std::sin(2.0f * 3.14159265f * i / 48.0f);
    return samples;
}

} // namespace

// Every sample format comes out at its own level: float files are scaled like
// integer ones, and samples beyond full scale clip instead of wrapping round.
TEST(SoundDecoder, EverySampleFormatKeepsItsLevel)
{
    const Writer pcm16 = [](const std::filesystem::path& path, const std::vector<float>& samples) {
        WavWriter::Write(path, WavWriter::ToPcm16(samples), 1, 22050);
    };
    const Writer float32 = [](const std::filesystem::path& path, const std::vector<float>& samples) {
        WavWriter::WriteFloat32(path, samples, 1, 22050);
    };
    const DecodeCase cases[] = {
        {"16-bit PCM", pcm16, 0.5f, 16384},
        {"32-bit float", float32, 0.5f, 16384},
        {"32-bit float beyond full scale", float32, 1.5f, 32767},
    };
    TestSupport::TempDir dir;
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto path = dir.Path() / "tone.wav";
        c.Write(path, Sine(c.Amplitude));
        std::string error;
        const auto sound = Engine::Audio::DecodeSoundFile(path.string(), 2, error);
        ASSERT_TRUE(sound) << error;
        EXPECT_EQ(sound->Channels, 1);
        EXPECT_EQ(sound->SampleRate, 22050);
        ASSERT_EQ(sound->Samples.size(), 2400u);
        int peak = 0, lowest = 0;
        for (const std::int16_t s : sound->Samples) {
            peak = std::max(peak, static_cast<int>(s));
            lowest = std::min(lowest, static_cast<int>(s));
        }
        // The margin of 2 admits scaling by 32767 or 32768 (16383.5 or 16384 for 0.5) and a
        // clipped negative end of -32768.
        EXPECT_NEAR(peak, c.ExpectedPeak, 2);
        EXPECT_NEAR(-lowest, c.ExpectedPeak, 2);
    }
}
