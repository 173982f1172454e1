#pragma once

#include <memory>

#include <gtest/gtest.h>

#include "Engine/scene/Scene.h"

namespace SceneTests {

constexpr std::uint32_t ViewportWidth = 1280;
constexpr std::uint32_t ViewportHeight = 720;

// A 1280 x 720 scene without a window, with real physics, the sound engine on a loopback
// device and a sound library holding "Tone" (a looping-friendly effect) and the
// default sound. Collision events are counted in m_EventsSeen.
class SceneFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Mixes the next stretch and returns its loudest channel's RMS level.
    static float Loudness(float seconds);

    std::unique_ptr<Engine::Scene> m_Scene;
    int m_EventsSeen = 0;
};

} // namespace SceneTests
