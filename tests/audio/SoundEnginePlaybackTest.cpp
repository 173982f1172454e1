#include <gtest/gtest.h>

#include "Engine/audio/SoundEngine.h"
#include "Engine/audio/SoundSource.h"
#include "Loopback.h"

using Engine::SoundEngine;
using Engine::Audio::Sound;
using Engine::Audio::SoundSource;

namespace AudioTest {

using PlaybackTest = LoopbackTest;

TEST_F(PlaybackTest, UntrackedPlayIsHeardEndsAndLeavesNoHandle)
{
    SoundSource beep("Beep", WriteTone("beep.wav", 0.1f).string(), 1.0f);
    EXPECT_FALSE(beep.Play2D(false, false, false));
    EXPECT_TRUE(Render(0.05f).Heard());
    Render(0.06f);
    EXPECT_FALSE(Render(0.05f).Heard());
}

// OpenAL Soft has 256 voices; one-shots must hand theirs back when they end,
// or a long game falls silent.
TEST_F(PlaybackTest, ThreeHundredOneShotsInARowAreAllHeard)
{
    SoundSource click("Click", WriteTone("click.wav", 0.02f).string(), 1.0f);
    for (int i = 0; i < 300; ++i) {
        click.Play3D({0.0f, 0.0f, 0.0f}, false, false, false);
        ASSERT_TRUE(Render(0.015f).Heard()) << "play " << i;
        Render(0.01f);
    }
}

// When more one-shots overlap than OpenAL has voices, the newest still play.
TEST_F(PlaybackTest, OverlappingOneShotsBeyondTheVoiceLimitStillPlay)
{
    SoundSource hum("Hum", WriteTone("hum.wav", 5.0f, {0.001f}).string(), 1.0f);
    SoundSource tone("Tone", WriteTone("tone.wav", 0.5f, {0.5f}, 880.0f).string(), 1.0f);
    for (int i = 0; i < 300; ++i)
        hum.Play2D(false, false, false);
    const Sound tracked = tone.Play2D(false, false, true);
    ASSERT_TRUE(tracked);
    EXPECT_TRUE(tracked.IsPlaying());
    EXPECT_GT(Render(0.05f).Loudest(), 0.2f);
}

TEST_F(PlaybackTest, TrackedStopGivesSilenceAndDropReleases)
{
    SoundSource tone("Tone", WriteTone("tone.wav", 1.0f).string(), 1.0f);
    Sound sound = tone.Play2D(true, false, true);
    ASSERT_TRUE(sound);
    EXPECT_TRUE(Render(0.05f).Heard());
    sound.Stop();
    EXPECT_FALSE(sound.IsPlaying());
    EXPECT_FALSE(Render(0.05f).Heard());
    sound.Drop();
    EXPECT_FALSE(sound);
    sound.Stop(); // a null handle ignores everything
}

TEST_F(PlaybackTest, StartPausedIsSilentUntilResumed)
{
    SoundSource tone("Tone", WriteTone("tone.wav", 1.0f).string(), 1.0f);
    for (const bool track : {true, false}) {
        SCOPED_TRACE(track ? "tracked" : "untracked");
        Sound sound = tone.Play3D({0.0f, 0.0f, 0.0f}, false, true, track);
        ASSERT_TRUE(sound) << "a paused sound always has a handle";
        EXPECT_TRUE(sound.IsPlaying());
        EXPECT_FALSE(Render(0.1f).Heard());
        sound.Resume();
        EXPECT_TRUE(Render(0.05f).Heard());
        sound.SetPaused(true);
        EXPECT_FALSE(Render(0.05f).Heard());
        sound.Stop();
        sound.Drop();
    }
}

TEST_F(PlaybackTest, VolumeScalesTheLevel)
{
    SoundSource tone("Tone", WriteTone("tone.wav", 1.0f).string(), 1.0f);
    Sound sound = tone.Play2D(true, false, true);
    const float full = Render(0.1f).Loudest();
    sound.SetVolume(0.5f);
    Render(0.02f); // let the gain ramp settle
    EXPECT_NEAR(Render(0.1f).Loudest(), 0.5f * full, 0.02f * full);
    sound.SetVolume(0.0f);
    Render(0.02f);
    EXPECT_FALSE(Render(0.1f).Heard());
    sound.Stop();
    sound.Drop();
}

// Speed changes pitch and length together; the game uses 0.5 to 5.5.
TEST_F(PlaybackTest, PlaybackSpeedShortensOrStretchesTheSound)
{
    SoundSource tone("Tone", WriteTone("tone.wav", 1.0f).string(), 1.0f);
    for (const float speed : {0.5f, 2.0f, 5.5f}) {
        SCOPED_TRACE(speed);
        const float length = 1.0f / speed;
        Sound sound = tone.Play2D(false, false, true);
        sound.SetPlaybackSpeed(speed);
        Render(0.85f * length);
        EXPECT_TRUE(Render(0.05f * length).Heard());
        Render(0.2f * length);
        EXPECT_FALSE(sound.IsPlaying());
        EXPECT_FALSE(Render(0.05f).Heard());
        sound.Drop();
    }
}

TEST_F(PlaybackTest, LoopedKeepsSounding)
{
    SoundSource tone("Tone", WriteTone("tone.wav", 0.1f).string(), 1.0f);
    Sound sound = tone.Play2D(true, false, true);
    Render(0.35f);
    EXPECT_TRUE(sound.IsPlaying());
    EXPECT_TRUE(Render(0.1f).Heard());
    sound.Stop();
    sound.Drop();
}

// A holder may drop the handle of a sound it has no further use for; the
// sound still plays out (a loop to the end of its pass, or it could never
// end), and every copy of the handle is released with it.
TEST_F(PlaybackTest, DroppedWhilePlayingPlaysToItsEnd)
{
    SoundSource tone("Tone", WriteTone("tone.wav", 0.3f).string(), 1.0f);
    for (const bool looped : {false, true}) {
        SCOPED_TRACE(looped ? "looped" : "once");
        Sound sound = tone.Play2D(looped, false, true);
        const Sound copy = sound;
        Render(0.1f);
        sound.Drop();
        EXPECT_FALSE(sound);
        EXPECT_FALSE(copy.IsPlaying());
        copy.Stop(); // ignored: the copy was released too
        EXPECT_TRUE(Render(0.15f).Heard());
        Render(0.1f);
        EXPECT_FALSE(Render(0.05f).Heard());
    }
}

// Releasing a sound that waits paused would leave a voice nobody can start.
TEST_F(PlaybackTest, DroppingAPausedSoundFreesItsVoice)
{
    SoundSource tone("Tone", WriteTone("tone.wav", 0.5f).string(), 1.0f);
    for (int i = 0; i < 300; ++i) {
        Sound sound = tone.Play2D(false, true, true);
        ASSERT_TRUE(sound) << "play " << i;
        sound.Drop();
    }
    EXPECT_FALSE(Render(0.05f).Heard());
}

} // namespace AudioTest
