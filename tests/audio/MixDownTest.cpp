#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Engine/audio/SoundDecoder.h"
#include "Engine/audio/SoundSource.h"
#include "Loopback.h"
#include "support/TempDir.h"
#include "tools/assetgen/WavWriter.h"

using Engine::Audio::Sound;
using Engine::Audio::SoundSource;

namespace {

struct MixDownRow {
    const char* what;
    std::vector<std::int16_t> channels; // one steady level per channel
    std::int16_t mono;                  // worked out by hand: their mean
};

// A thousand frames of the row's levels written as a WAV file decodes to one channel
// holding the row's mean in every sample.
void ExpectDecodedToItsMean(const MixDownRow& row, const std::filesystem::path& path)
{
    SCOPED_TRACE(row.what);
    constexpr int Frames = 1000;
    std::vector<std::int16_t> samples;
    for (int frame = 0; frame < Frames; ++frame)
        samples.insert(samples.end(), row.channels.begin(), row.channels.end());
    WavWriter::Write(path, samples, static_cast<int>(row.channels.size()), 22050);

    std::string error;
    const auto sound = Engine::Audio::DecodeSoundFile(path.string(), 2, error);
    ASSERT_TRUE(sound) << error;
    EXPECT_EQ(sound->Channels, 1);
    EXPECT_EQ(sound->SampleRate, 22050);
    ASSERT_EQ(sound->Samples.size(), size_t(Frames));
    for (std::size_t i = 0; i < sound->Samples.size(); ++i)
        ASSERT_EQ(sound->Samples[i], row.mono) << "sample " << i;
}

} // namespace

// A file of more channels than a voice plays is heard as one channel, the mean
// of all of them: every channel counts alike, none is left out, and levels that
// would overflow a sum stay as they are. Levels up to 16000 pass the decoder's
// conversion unchanged, so each sample must be the mean exactly.
TEST(MixDown, WiderFilesDecodeToTheMeanOfEveryChannel)
{
    const MixDownRow rows[] = {
        {"3 channels", {15000, 15000, -6000}, 8000},
        {"3 channels below zero", {-16000, -16000, -1000}, -11000},
        {"4 channels", {16000, 16000, 16000, -4000}, 11000},
        // Left, right, centre, low frequencies, left and right surround.
        {"6 channels", {12000, 12000, 12000, 3000, -6000, 3000}, 6000},
        {"8 channels", {16000, 16000, 16000, 16000, 8000, 8000, -8000, 0}, 9000},
        {"8 channels at one level", {16000, 16000, 16000, 16000, 16000, 16000, 16000, 16000}, 16000},
    };
    TestSupport::TempDir dir;
    for (const MixDownRow& row : rows)
        ExpectDecodedToItsMean(row, dir.Path() / "wide.wav");
}

namespace AudioTest {

using MixDownPlaybackTest = LoopbackTest;

// Heard through the device: a mixed-down file plays as a mono sound, which a
// 2-D play puts in the middle, each side as loud as a mono file of the mean
// amplitude (the device's own centre level, measured first).
TEST_F(MixDownPlaybackTest, WiderFilesAreHeardAsAMonoFileOfTheirMean)
{
    const auto heard = [this](const std::string& name, const std::vector<float>& amplitudes) {
        SoundSource tone(name, WriteTone(name + ".wav", 1.0f, amplitudes).string(), 1.0f);
        Sound sound = tone.Play2D(true, false, true);
        EXPECT_TRUE(sound);
        Render(0.02f);
        const Levels levels = Render(0.2f);
        sound.Stop();
        sound.Drop();
        Render(0.02f);
        return levels;
    };
    constexpr float MonoAmplitude = 0.4f;
    const Levels mono = heard("mono", {MonoAmplitude});
    ASSERT_GT(mono.Left, 0.05f);
    ASSERT_NEAR(mono.Left, mono.Right, 1e-3f);

    const struct {
        const char* what;
        std::vector<float> amplitudes; // one tone, in phase or inverted, per channel
        float mean;                    // worked out by hand
    } rows[] = {
        {"3 channels", {0.6f, 0.3f, 0.0f}, 0.3f},
        {"4 channels, one inverted", {0.8f, 0.8f, 0.8f, -0.4f}, 0.5f},
        {"6 channels", {0.6f, 0.6f, 0.6f, 0.3f, -0.6f, 0.3f}, 0.3f},
        {"8 channels, the last alone", {0, 0, 0, 0, 0, 0, 0, 0.8f}, 0.1f},
        {"8 channels at full scale", {1, 1, 1, 1, 1, 1, 1, 1}, 1.0f},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const Levels levels = heard(row.what, row.amplitudes);
        const float expected = mono.Left * row.mean / MonoAmplitude;
        EXPECT_NEAR(levels.Left, expected, 0.02f * expected);
        EXPECT_NEAR(levels.Right, expected, 0.02f * expected);
    }
}

} // namespace AudioTest
