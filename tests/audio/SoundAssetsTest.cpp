#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/audio/SoundDecoder.h"
#include "Engine/audio/SoundEngine.h"
#include "Engine/audio/SoundSource.h"
#include "Loopback.h"

namespace AudioTest {

// The game's sounds under assets/sounds are generated, mono and short; the
// default sound must be among them, or every unknown sound name is silent.
TEST(SoundAssetsTest, EveryShippedSoundDecodesAsShortMono)
{
    const std::filesystem::path folder = "assets/sounds";
    ASSERT_TRUE(std::filesystem::exists(folder / "lightning-shoot.wav"));
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        SCOPED_TRACE(entry.path().string());
        std::string error;
        const auto sound = Engine::Audio::DecodeSoundFile(entry.path().string(), 2, error);
        ASSERT_TRUE(sound) << error;
        EXPECT_EQ(sound->Channels, 1);
        EXPECT_EQ(sound->SampleRate, 22050);
        EXPECT_LE(sound->Samples.size(), std::size_t(22050) * 3);
        ++files;
    }
    EXPECT_GE(files, 12);
}

// Looped sounds must run from their end into their start without a click:
// the step across the seam is no bigger than the steps inside the sound.
TEST(SoundAssetsTest, LoopedSoundsRunSeamlesslyFromTheirEndIntoTheirStart)
{
    for (const char* file : {"assets/sounds/footsteps.wav", "assets/sounds/monster-live.wav",
                             "assets/sounds/fire_loop.wav"}) {
        SCOPED_TRACE(file);
        std::string error;
        const auto sound = Engine::Audio::DecodeSoundFile(file, 2, error);
        ASSERT_TRUE(sound) << error;
        const std::vector<std::int16_t>& s = sound->Samples;
        ASSERT_GT(s.size(), 1000u);
        std::vector<int> steps;
        for (std::size_t i = 1; i < s.size(); ++i)
            steps.push_back(std::abs(s[i] - s[i - 1]));
        std::sort(steps.begin(), steps.end());
        const int typical = steps[steps.size() * 99 / 100];
        EXPECT_LE(std::abs(s.front() - s.back()), typical);
    }
}

// The footstep loop holds two steps; they fall half a loop apart, so the
// rhythm does not stumble where the loop starts again.
TEST(SoundAssetsTest, TheFootstepLoopsStepsAreEvenlySpaced)
{
    std::string error;
    const auto sound = Engine::Audio::DecodeSoundFile("assets/sounds/footsteps.wav", 2, error);
    ASSERT_TRUE(sound) << error;
    const std::vector<std::int16_t>& s = sound->Samples;
    const std::size_t half = s.size() / 2;
    auto loudest = [&s](std::size_t from, std::size_t to) {
        std::size_t at = from;
        for (std::size_t i = from; i < to; ++i)
            if (std::abs(s[i]) > std::abs(s[at]))
                at = i;
        return at;
    };
    const std::size_t first = loudest(0, half);
    const std::size_t second = loudest(half, s.size());
    EXPECT_NEAR(static_cast<double>(second - first), static_cast<double>(half), s.size() * 0.05);
}

using DefaultSoundTest = LoopbackTest;

TEST_F(DefaultSoundTest, TheDefaultSoundIsHeard)
{
    Engine::Audio::SoundSource source("DefaultSound", "assets/sounds/lightning-shoot.wav", 1.0f);
    source.Play2D(false, false, false);
    EXPECT_GT(Render(0.2f).Loudest(), 0.02f);
}

} // namespace AudioTest
