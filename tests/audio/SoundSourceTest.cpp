/*
 * Renders short stretches from a loopback device to check how sound sources that name the same
 * path share it, and what is left of their sounds once they are gone. Sources are made on files in
 * the fixture's temporary directory, played, and then judged by the level heard and by what their
 * handles report. Bad files and unknown ids go through the same calls and must yield empty
 * handles.
 */
#include <fstream>
#include <memory>

#include <gtest/gtest.h>

#include "Engine/audio/SoundEngine.h"
#include "Engine/audio/SoundSource.h"
#include "Loopback.h"
#include "support/LogCapture.h"

using Engine::SoundEngine;
using Engine::Audio::Sound;
using Engine::Audio::SoundSource;
using Engine::Audio::SoundSourceId;

namespace AudioTest {

using SoundSourceTest = LoopbackTest;

// Two library entries of one file share its default volume: the later wins.
TEST_F(SoundSourceTest, SourcesOfOnePathShareTheLastDefaultVolume)
{
    const std::string path = WriteTone("tone.wav", 1.0f).string();
    SoundSource quiet("Quiet", path, 0.05f);
    SoundSource loud("Loud", path, 1.0f);
    // The source still reports the volume it was made with, although the path now plays at the
    // later one.
    EXPECT_FLOAT_EQ(quiet.GetDefaultVolume(), 0.05f);

    Sound first = quiet.Play2D(true, false, true);
    Render(0.02f);
    const float quietLevel = Render(0.1f).Loudest();
    // The first loop has to end before the second starts, or the second measurement would hold
    // both tones.
    first.Stop();
    first.Drop();
    Sound second = loud.Play2D(true, false, true);
    Render(0.02f);
    EXPECT_NEAR(quietLevel, Render(0.1f).Loudest(), 0.02f * quietLevel);
    // Equal levels would also come out if both played at 0.05; even a full-scale tone would then
    // reach only about 0.05, so more than 0.2 shows that 1.0 applied.
    EXPECT_GT(quietLevel, 0.2f);
    second.Stop();
    second.Drop();
}

TEST_F(SoundSourceTest, DestroyingOneOfTwoSourcesOfAPathKeepsTheOtherPlaying)
{
    const std::string path = WriteTone("tone.wav", 1.0f).string();
    auto first = std::make_unique<SoundSource>("First", path, 1.0f);
    SoundSource second("Second", path, 1.0f);
    Sound firstSound = first->Play2D(true, false, true);
    Sound secondSound = second.Play2D(true, false, true);

    first.reset();
    EXPECT_TRUE(firstSound.IsPlaying());
    EXPECT_TRUE(secondSound.IsPlaying());
    EXPECT_TRUE(Render(0.05f).Heard());
    EXPECT_TRUE(second.Play2D(false, false, true));

    firstSound.Stop();
    firstSound.Drop();
    secondSound.Stop();
    secondSound.Drop();
}

// OpenAL refuses to delete a buffer a voice still holds: the last removal
// stops the path's sounds first, and their handles become inert.
TEST_F(SoundSourceTest, RemovingTheLastSourceStopsItsSounds)
{
    auto source = std::make_unique<SoundSource>("Tone", WriteTone("tone.wav", 1.0f).string(), 1.0f);
    Sound tracked = source->Play3D({0, 0, 0}, true, false, true);
    // Untracked, so no handle can stop this loop: the silence after the reset shows that the
    // removal did.
    source->Play2D(true, false, false);
    Sound paused = source->Play2D(false, true, true);
    EXPECT_TRUE(Render(0.05f).Heard());

    source.reset();
    EXPECT_FALSE(Render(0.05f).Heard());
    EXPECT_FALSE(tracked.IsPlaying());
    // A paused sound is silent anyway, so only resuming it shows whether the removal really ended
    // it.
    paused.Resume();
    tracked.SetVolume(1.0f);
    EXPECT_FALSE(Render(0.05f).Heard());
    tracked.Drop();
    paused.Drop();

    // The path can come back and play again.
    SoundSource again("Tone", (m_Dir.Path() / "tone.wav").string(), 1.0f);
    again.Play2D(false, false, false);
    EXPECT_TRUE(Render(0.05f).Heard());
}

struct BadFileCase {
    const char* Name;
    const char* FileName;
    const char* Contents; // null: no file at all
};

TEST_F(SoundSourceTest, AnUnreadableFileWarnsOnceAndPlaysNothing)
{
    const BadFileCase cases[] = {
        {"missing", "missing.wav", nullptr},
        {"not a sound", "text.wav", "this is not a sound file"},
        {"empty", "empty.ogg", ""},
    };
    for (const BadFileCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto path = m_Dir.Path() / c.FileName;
        if (c.Contents)
            std::ofstream(path) << c.Contents;
        TestSupport::LogCapture log;
        SoundSource first("Bad", path.string(), 1.0f);
        SoundSource second("AlsoBad", path.string(), 1.0f);
        for (int i = 0; i < 3; ++i) {
            EXPECT_FALSE(first.Play2D(false, false, true));
            EXPECT_FALSE(second.Play3D({1, 0, 0}, true, true, true));
        }
        EXPECT_FALSE(Render(0.05f).Heard());
        // Two constructions and six plays could each warn, yet one line is allowed. The assertion
        // ends the test on an empty list, before the first entry is read.
        ASSERT_EQ(log.Warnings().size(), 1u);
        EXPECT_NE(log.Warnings()[0].find(path.string()), std::string::npos) << log.Warnings()[0];
    }
}

TEST_F(SoundSourceTest, UnknownIdsAreIgnored)
{
    const SoundSourceId unknown{12345};
    EXPECT_FALSE(SoundEngine::Play2D(unknown, false, false, true));
    EXPECT_FALSE(SoundEngine::Play2D(SoundSourceId::None, false, false, true));
    SoundEngine::SetDefaultVolume(unknown, 0.5f);
    SoundEngine::RemoveSoundSource(unknown);

    // An id removed twice is not freed twice.
    SoundSource keeper("Keeper", WriteTone("tone.wav", 1.0f).string(), 1.0f);
    // The lookup and the removal below must cancel out: keeper still holds the path, so its loop
    // has to play afterwards.
    const SoundSourceId extra = SoundEngine::GetSoundSource(keeper.GetPath());
    SoundEngine::RemoveSoundSource(extra);
    Sound sound = keeper.Play2D(true, false, true);
    EXPECT_TRUE(sound.IsPlaying());
    sound.Stop();
    sound.Drop();
}

} // namespace AudioTest
