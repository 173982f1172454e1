#pragma once

#include <memory>

#include "Engine/physics/PhysicsAPI.h"
#include "Engine/renderer/ParticleSystem.h"
#include "Engine/renderer/ShadowMap.h"
#include "Engine/scene/Scene.h"
#include "support/RendererFixture.h"

namespace RendererTests {

// The renderer fixture with the shadow map, the particle systems and Bullet
// started as the application starts them, and an empty scene of the window's
// size (m_Scene) to draw.
class SceneRendererFixture : public RendererFixture {
protected:
    void SetUp() override
    {
        RendererFixture::SetUp();
        if (HasFatalFailure())
            return;
        Engine::ShadowMap::Init();
        Engine::ParticleSystem::Init();
        Engine::PhysicsAPI::Init();
        m_Scene = std::make_shared<Engine::Scene>(Engine::SceneContext{Width, Height, {}});
    }

    void TearDown() override
    {
        m_Scene.reset();
        Engine::PhysicsAPI::Shutdown();
        RendererFixture::TearDown();
    }

    std::shared_ptr<Engine::Scene> m_Scene;
};

} // namespace RendererTests
