#include <cmath>

#include <gtest/gtest.h>

#include "Engine/audio/SoundEngine.h"
#include "Engine/audio/SoundSource.h"
#include "Loopback.h"

using Engine::SoundEngine;
using Engine::Audio::Sound;
using Engine::Audio::SoundSource;

namespace AudioTest {

using PositionTest = LoopbackTest;

enum class Side { Left, Right };

struct ListenerCase {
    const char* Name;
    glm::vec3 ListenerPosition;
    glm::vec3 LookDirection; // what the scene passes: the listener entity's +Z
    glm::vec3 SoundPosition;
    Side Louder;
};

// The player faces the entity's -Z and strafes right towards +X (with no
// turn), so a sound on +X must come out of the right channel.
const ListenerCase ListenerCases[] = {
    {"unturned, sound on +X", {0, 0, 0}, {0, 0, 1}, {3, 0, 0}, Side::Right},
    {"unturned, sound on -X", {0, 0, 0}, {0, 0, 1}, {-3, 0, 0}, Side::Left},
    {"listener moved past the sound", {5, 0, 0}, {0, 0, 1}, {3, 0, 0}, Side::Left},
    // Turned 90 degrees left (yaw +pi/2): +Z rotated is +X, and the right is -Z.
    {"turned left, sound on -Z", {0, 0, 0}, {1, 0, 0}, {0, 0, -3}, Side::Right},
    {"turned left, sound on +Z", {0, 0, 0}, {1, 0, 0}, {0, 0, 3}, Side::Left},
    // Pitched straight down from unturned (entity +Z points up): the heading
    // stays, so +X is still on the right.
    {"looking straight down", {0, 0, 0}, {0, 1, 0}, {3, 0, 0}, Side::Right},
    {"looking straight up", {0, 0, 0}, {0, -1, 0}, {3, 0, 0}, Side::Right},
};

TEST_F(PositionTest, ASoundOnTheListenersRightIsLouderOnTheRight)
{
    SoundSource tone("Tone", WriteTone("tone.wav", 1.0f).string(), 1.0f);
    for (const ListenerCase& c : ListenerCases) {
        SCOPED_TRACE(c.Name);
        // Unturned first: a look straight up or down keeps the last heading.
        SoundEngine::SetListenerPosition(c.ListenerPosition, {0, 0, 1});
        SoundEngine::SetListenerPosition(c.ListenerPosition, c.LookDirection);
        Sound sound = tone.Play3D(c.SoundPosition, true, false, true);
        ASSERT_TRUE(sound);
        Render(0.02f);
        const Levels levels = Render(0.1f);
        ASSERT_TRUE(levels.Heard());
        if (c.Louder == Side::Right)
            EXPECT_GT(levels.Right, 1.5f * levels.Left);
        else
            EXPECT_GT(levels.Left, 1.5f * levels.Right);
        sound.Stop();
        sound.Drop();
        Render(0.02f);
    }
}

// Inverse distance, clamped within one unit: four units away is a quarter.
TEST_F(PositionTest, PositionalSoundsFadeWithDistance)
{
    SoundSource tone("Tone", WriteTone("tone.wav", 1.0f).string(), 1.0f);
    SoundEngine::SetListenerPosition({0, 0, 0}, {0, 0, 1});
    Sound near = tone.Play3D({0, 0, -0.5f}, true, false, true);
    Render(0.02f);
    const float atHalfUnit = Render(0.1f).Loudest();
    near.SetPosition({0, 0, -4.0f});
    Render(0.05f);
    EXPECT_NEAR(Render(0.1f).Loudest(), 0.25f * atHalfUnit, 0.03f * atHalfUnit);
    near.Stop();
    near.Drop();
}

// 2-D sounds are fixed to the listener, whatever it does.
TEST_F(PositionTest, TwoDimensionalSoundsIgnoreListenerAndPosition)
{
    SoundSource tone("Tone", WriteTone("tone.wav", 1.0f).string(), 1.0f);
    Sound sound = tone.Play2D(true, false, true);
    Render(0.02f);
    const Levels centred = Render(0.1f);
    SoundEngine::SetListenerPosition({100, 0, 0}, {1, 0, 0});
    sound.SetPosition({50, 0, 50});
    Render(0.05f);
    const Levels after = Render(0.1f);
    EXPECT_NEAR(centred.Left, centred.Right, 0.02f * centred.Loudest());
    EXPECT_NEAR(after.Left, centred.Left, 0.02f * centred.Loudest());
    EXPECT_NEAR(after.Right, centred.Right, 0.02f * centred.Loudest());
    sound.Stop();
    sound.Drop();
}

struct ChannelCase {
    const char* Name;
    std::vector<float> Amplitudes;
};

// A sound moved across the listener is heard moving. OpenAL places only mono
// buffers on its own; stereo and wider files must be placed too in 3-D.
TEST_F(PositionTest, MovingASoundOfAnyChannelCountMovesItAcross)
{
    const ChannelCase cases[] = {
        {"mono", {0.5f}},
        {"stereo", {0.5f, 0.5f}},
        {"stereo, left channel only", {0.5f, 0.0f}},
        {"four channels", {0.3f, 0.3f, 0.3f, 0.3f}},
    };
    SoundEngine::SetListenerPosition({0, 0, 0}, {0, 0, 1});
    for (const ChannelCase& c : cases) {
        SCOPED_TRACE(c.Name);
        SoundSource tone(c.Name, WriteTone(std::string(c.Name) + ".wav", 1.0f, c.Amplitudes).string(), 1.0f);
        Sound sound = tone.Play3D({3, 0, 0}, true, false, true);
        ASSERT_TRUE(sound);
        Render(0.02f);
        const Levels right = Render(0.1f);
        EXPECT_GT(right.Right, 1.5f * right.Left);
        sound.SetPosition({-3, 0, 0});
        Render(0.05f);
        const Levels left = Render(0.1f);
        EXPECT_GT(left.Left, 1.5f * left.Right);
        sound.Stop();
        sound.Drop();
    }
}

// In 2-D a stereo file keeps its own channels.
TEST_F(PositionTest, StereoFilesPlayTheirChannelsIn2D)
{
    SoundSource tone("Left", WriteTone("left.wav", 1.0f, {0.5f, 0.0f}).string(), 1.0f);
    Sound sound = tone.Play2D(true, false, true);
    Render(0.02f);
    const Levels levels = Render(0.1f);
    EXPECT_TRUE(levels.Heard());
    EXPECT_LT(levels.Right, 0.05f * levels.Left);
    sound.Stop();
    sound.Drop();
}

} // namespace AudioTest
