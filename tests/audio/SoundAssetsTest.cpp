#include <filesystem>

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

using DefaultSoundTest = LoopbackTest;

TEST_F(DefaultSoundTest, TheDefaultSoundIsHeard)
{
    Engine::Audio::SoundSource source("DefaultSound", "assets/sounds/lightning-shoot.wav", 1.0f);
    source.Play2D(false, false, false);
    EXPECT_GT(Render(0.2f).Loudest(), 0.02f);
}

} // namespace AudioTest
