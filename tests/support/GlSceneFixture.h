#pragma once

#include <memory>

#include "Engine/audio/SoundEngine.h"
#include "Engine/audio/SoundSource.h"
#include "Engine/library/MeshLibrary.h"
#include "Engine/library/SoundLibrary.h"
#include "Engine/physics/PhysicsAPI.h"
#include "Engine/renderer/ParticleSystem.h"
#include "Engine/scene/Scene.h"
#include "support/GlContext.h"
#include "support/Loudness.h"

namespace TestSupport {

// An empty 64 x 64 scene (m_Scene) on a GL context, with real Bullet and the
// particle systems started, so that every component's handler makes its
// outside objects for real. A test adds the meshes and sounds it needs to the
// libraries; they are cleared at the end, and the sound engine, when a test
// started it, is shut down.
class GlSceneTest : public GlContextTest {
protected:
    void SetUp() override
    {
        GlContextTest::SetUp();
        if (HasFatalFailure())
            return;
        Engine::PhysicsAPI::Init();
        Engine::ParticleSystem::Init();
        m_Scene = std::make_shared<Engine::Scene>(Engine::SceneContext{Width, Height, {}});
    }

    void TearDown() override
    {
        m_Scene.reset();
        SoundLibrary::Clear();
        Engine::SoundEngine::Shutdown();
        MeshLibrary::Clear();
        Engine::PhysicsAPI::Shutdown();
        GlContextTest::TearDown();
    }

    // The sound engine on a silent loopback device, with "Tone" and the
    // default sound in the library.
    static void StartSound()
    {
        ASSERT_TRUE(Engine::SoundEngine::InitLoopback(LoopbackSampleRate));
        SoundLibrary::s_DefaultSound =
            std::make_shared<Engine::Audio::SoundSource>("DefaultSound", "assets/sounds/lightning-shoot.wav", 1.0f);
        SoundLibrary::Add(std::make_shared<Engine::Audio::SoundSource>("Tone", "assets/sounds/healing.wav", 1.0f));
    }

    std::shared_ptr<Engine::Scene> m_Scene;
};

} // namespace TestSupport
