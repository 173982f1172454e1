#pragma once

#include <string>
#include <vector>

#include "GameWorld.h"
#include "support/TempDir.h"

namespace GameTest {

// The game world of GameWorldTest with every sound the game names replaced by
// a pure tone of its own pitch, so a test hears which sounds play and how
// fast: a tone played at speed s sounds at s times its pitch. The pitches are
// chosen so that no tone at any speed the game uses lands near another.
class ToneWorldTest : public GameWorldTest {
protected:
    void SetUp() override;

    // Mixes the next stretch of sound, both channels added into one.
    static std::vector<float> Listen(float seconds);
    // The amplitude in the mix of the named sound played at that speed.
    static float LevelOf(const std::vector<float>& mix, const std::string& name, float speed = 1.0f);
    // What the next stretch holds, as "Name" or "Name x0.9" joined by ", "
    // in a fixed order; "" for silence.
    static std::string Heard(float seconds = 0.25f);
    // Lets every one-shot sound play to its end (each lasts 2 s at speed 1).
    static void PlayOut() { Listen(4.5f); }
    // The level of a sound played without position at volume 1, as the
    // device mixes it: the measure of a 2-D sound's volume.
    static float FullLevel();

private:
    TestSupport::TempDir m_Dir;
};

} // namespace GameTest
