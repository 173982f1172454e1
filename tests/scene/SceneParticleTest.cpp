/*
 * Ties the life of a particle system to the component that holds it. Adding the component makes a
 * system at the entity's world position, and removing the component, destroying the entity or
 * ending the scene deletes it. The position is checked by running one step and reading the
 * launcher's record back from the GPU buffer, so these tests need a live GL context.
 */
#include <glad/gl.h>
#include <gtest/gtest.h>

#include "Engine/physics/PhysicsAPI.h"
#include "Engine/renderer/Particle.h"
#include "Engine/renderer/ParticleSystem.h"
#include "Engine/renderer/opengl/GlVertexBuffer.h"
#include "Engine/scene/Components.h"
#include "Engine/scene/Scene.h"
#include "support/GlSceneFixture.h"

using namespace Engine;
using Engine::Component::Core::ParentComponent;
using Engine::Component::Core::TransformComponent;
using Engine::Component::Renderer::ParticleSystemComponent;

namespace {

class SceneParticleTest : public TestSupport::GlSceneTest {
protected:

    // Where the launcher (record 0) stands after one step.
    static glm::vec3 LauncherPosition(ParticleSystem& system)
    {
        // The update has to come first: it fills the buffer that the target index then names, and
        // record 0 starts at offset 0.
        system.Update(0.016f);
        Particle launcher{};
        glGetNamedBufferSubData(system.GetBuffer(system.GetTargetIndex()).GetRendererID(), 0, sizeof(Particle),
                                &launcher);
        return launcher.Position;
    }

};

} // namespace

TEST_F(SceneParticleTest, SystemIsMadeAtTheWorldPositionAndDeletedWithItsComponent)
{
    Entity torch = m_Scene->CreateEntity("Torch");
    torch.GetComponent<TransformComponent>().Translation = {0, 0, 5};
    // A quarter turn about Y carries the flame's local (1, 0, 0) to (0, 0, -1). Added to the
    // torch's (0, 0, 5) this gives (0, 0, 4), the position expected below.
    torch.GetComponent<TransformComponent>().Rotation = {0, 1.5707964f, 0};
    Entity flame = m_Scene->CreateEntity("Flame");
    flame.AddComponent<ParentComponent>(torch.GetEntityId());
    flame.GetComponent<TransformComponent>().Translation = {1, 0, 0};
    ParticleSystemComponent settings;
    settings.Type = ParticleSystem::MagicBall;
    // The parent and both transforms are set before this add, because the system takes its
    // position when it is made.
    auto& component = flame.AddComponent<ParticleSystemComponent>(settings);
    ASSERT_NE(component.System, nullptr);
    EXPECT_EQ(component.System->GetType(), ParticleSystem::MagicBall);
    const glm::vec3 launcher = LauncherPosition(*component.System);
    EXPECT_NEAR(launcher.x, 0.0f, 1e-5f);
    EXPECT_NEAR(launcher.z, 4.0f, 1e-5f);

    // Removal, destruction and scene end each delete their system (the leak
    // checker would name any that stayed).
    flame.RemoveComponent<ParticleSystemComponent>();
    EXPECT_FALSE(flame.HasComponent<ParticleSystemComponent>());
    // Two more systems are made so that each way out is used: the torch's goes with its entity,
    // the brazier's with the scene.
    torch.AddComponent<ParticleSystemComponent>();
    m_Scene->CreateEntity("Brazier").AddComponent<ParticleSystemComponent>();
    torch.Destroy();
    m_Scene.reset();
}

TEST_F(SceneParticleTest, AComponentCopiedFromAnotherGetsItsOwnSystem)
{
    Entity first = m_Scene->CreateEntity("First");
    const ParticleSystemComponent& original = first.AddComponent<ParticleSystemComponent>();
    ASSERT_NE(original.System, nullptr);
    Entity second = m_Scene->CreateEntity("Second");
    // Taken after the first system exists. A plain member copy brings the first one's pointer
    // along, so the add has to put a new system in its place.
    const ParticleSystemComponent copy = first.GetComponent<ParticleSystemComponent>();
    const auto& added = second.AddComponent<ParticleSystemComponent>(copy);
    ASSERT_NE(added.System, nullptr);
    // The first component is looked up again, so the check does not rely on the earlier reference
    // staying valid after the second add.
    EXPECT_NE(added.System, first.GetComponent<ParticleSystemComponent>().System);
    // Each deletes only its own (AddressSanitizer would report a second delete).
    first.Destroy();
    second.Destroy();
}
