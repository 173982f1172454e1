/*
 * Checks what the scene does on its own when components are added to, removed from or copied
 * between entities, by changing them through entity handles and reading the scene or the
 * components back. The tests cover the camera projection, the main camera id, the end of native
 * scripts and entity duplication. They all work on the fixture's m_Scene, whose viewport starts at
 * 1280 by 720. The script checks also share a log of names that outlives any one scene, so it can
 * still be read after the scene is gone.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "Engine/scene/Components.h"
#include "Engine/scene/EntityCreation.h"
#include "Engine/scene/ScriptableEntity.h"
#include "SceneFixture.h"

using namespace Engine;
using namespace Engine::Component;
namespace Sounds = Engine::Component::Audio;

namespace {

class SceneTest : public SceneTests::SceneFixture {};

// The list is a function-local static, so it lasts for the whole test process. A test that
// compares it must clear it first, or names from scripts ended earlier remain in front.
std::vector<std::string>& DestroyedScripts()
{
    static std::vector<std::string> names;
    return names;
}

class NamedScript : public ScriptableEntity {
public:
    using ScriptableEntity::ScriptableEntity;
    // The tag is copied while the entity is whole, so OnDestroy can log the name without reading
    // another component during teardown.
    void OnCreate() override { m_Name = GetComponent<Core::TagComponent>().Tag; }
    void OnDestroy() override { DestroyedScripts().push_back(m_Name); }
    std::string m_Name;
};

} // namespace

TEST_F(SceneTest, CameraTakesTheViewportAspectOnlyInAScene)
{
    Entity camera = m_Scene->CreateEntity("Camera");
    const auto& component = camera.AddComponent<Renderer::CameraComponent>();
    EXPECT_FLOAT_EQ(component.AspectRatio, 1280.0f / 720.0f);
    const glm::mat4 expected = glm::perspective(component.FOV, 1280.0f / 720.0f, 0.01f, 1000.0f);
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            EXPECT_NEAR(component.Projection[c][r], expected[c][r], 1e-5f);

    // A registry that belongs to no scene has no viewport to apply, so the camera keeps its
    // defaults: aspect 1 and an identity projection.
    Registry plain;
    const auto& loose = plain.Emplace<Renderer::CameraComponent>(plain.Create());
    EXPECT_EQ(loose.AspectRatio, 1.0f);
    EXPECT_EQ(loose.Projection, glm::mat4(1.0f));

    // A zero-sized viewport (minimised window) leaves cameras as they were.
    m_Scene->SetViewportSize(0, 0);
    // This camera is added after the resize to zero, so it keeps the default aspect of 1 and no
    // division by a zero height reaches it.
    Entity second = m_Scene->CreateEntity("Second");
    EXPECT_EQ(second.AddComponent<Renderer::CameraComponent>().AspectRatio, 1.0f);
}

TEST_F(SceneTest, MainCameraIsClearedOnlyByTheSameId)
{
    Registry& registry = m_Scene->GetRegistry();
    Entity a = m_Scene->CreateEntity("A");
    Entity b = m_Scene->CreateEntity("B");
    a.AddComponent<Renderer::CameraComponent>();
    b.AddComponent<Renderer::CameraComponent>();
    m_Scene->SetMainCamera(a.GetEntityId());

    b.Destroy();
    EXPECT_EQ(m_Scene->GetMainCamera(), a.GetEntityId());
    // Losing the camera component is enough to clear the main camera; the entity itself is still
    // alive here.
    a.RemoveComponent<Renderer::CameraComponent>();
    EXPECT_EQ(m_Scene->GetMainCamera(), NullEntity);

    // A stale main camera is not cleared by the entity that reuses its slot.
    const EntityId old = a.GetEntityId();
    a.Destroy();
    // The id is already dead when it is set, and the scene stores it as given.
    m_Scene->SetMainCamera(old);
    Entity reuser{registry.Create(), &registry};
    // The case depends on both ids sharing an index. Without that, the last check would pass even
    // if the scene compared indices instead of whole ids.
    ASSERT_EQ(IndexOf(reuser.GetEntityId()), IndexOf(old));
    reuser.AddComponent<Renderer::CameraComponent>();
    reuser.Destroy();
    EXPECT_EQ(m_Scene->GetMainCamera(), old);

    Entity c = m_Scene->CreateEntity("C");
    c.AddComponent<Renderer::CameraComponent>();
    m_Scene->SetMainCamera(c.GetEntityId());
    c.Destroy();
    EXPECT_EQ(m_Scene->GetMainCamera(), NullEntity);
}

TEST_F(SceneTest, RemovingAScriptEndsItOnceAndSceneEndEndsTheRest)
{
    DestroyedScripts().clear();
    std::vector<Entity> entities;
    for (const char* name : {"S0", "S1", "S2", "S3"}) {
        entities.push_back(m_Scene->CreateEntity(name));
        ASSERT_NE(entities.back().AddNativeScript<NamedScript>(), nullptr);
    }
    // Removing the component alone must run OnDestroy. S1 appears once in the final list too, so
    // scene end does not run it again.
    entities[1].RemoveComponent<Core::NativeScriptComponent>();
    EXPECT_EQ(DestroyedScripts(), (std::vector<std::string>{"S1"}));
    EXPECT_FALSE(entities[1].HasComponent<Core::NativeScriptComponent>());

    entities[2].Destroy();
    EXPECT_EQ(DestroyedScripts(), (std::vector<std::string>{"S1", "S2"}));

    // A new entity reuses S2's slot; scene end goes from the highest index down.
    Entity late = m_Scene->CreateEntity("Late");
    late.AddNativeScript<NamedScript>();
    // Dropping the scene ends the remaining scripts. S3 has the highest slot, Late sits in S2's
    // old one and S0 is lowest, which gives S3, Late, S0 rather than creation order.
    m_Scene.reset();
    EXPECT_EQ(DestroyedScripts(), (std::vector<std::string>{"S1", "S2", "S3", "Late", "S0"}));
}

TEST_F(SceneTest, DuplicateCopiesEngineComponentsButNotOwnedOrExcludedOnes)
{
    Entity parent = m_Scene->CreateEntity("Parent");
    Entity source = m_Scene->CreateEntity("Torch");
    auto& transform = source.GetComponent<Core::TransformComponent>();
    transform.Translation = {1, 2, 3};
    transform.Rotation = {0.1f, 0.2f, 0.3f};
    transform.Scale = {2, 2, 2};
    source.AddComponent<Core::ParentComponent>(parent.GetEntityId());
    source.AddComponent<Core::Unserializable>();
    source.AddComponent<Renderer::MeshComponent>("Sphere");
    source.AddComponent<Renderer::MaterialComponent>("MagicBall_Fire");
    source.AddComponent<Renderer::ShadowComponent>();
    source.AddComponent<Renderer::PointLightComponent>(glm::vec3(1, 0.5f, 0), 1.0f, 0.2f, 0.05f);
    source.AddComponent<Renderer::DirectionalLightComponent>().Color = {0.1f, 0.2f, 0.3f};
    auto& camera = source.AddComponent<Renderer::CameraComponent>();
    // This differs from the viewport's ratio on purpose: the copy should take over the FOV of 1
    // but get its aspect from the scene, 1280/720, not 0.5.
    camera.AspectRatio = 0.5f;
    camera.FOV = 1.0f;
    source.AddComponent<Sounds::ListenerComponent>();
    source.AddComponent<Sounds::Sound2DComponent>("Tone", true, 0.25f);
    source.AddComponent<Event::CollisionEventComponent>(parent.GetEntityId());
    source.AddNativeScript<NamedScript>();

    int transformUpdates = 0;
    // Connected after the source is set up, so the count covers only what Duplicate does. One
    // update is expected, so listeners hear about the copied transform exactly once.
    m_Scene->GetRegistry().OnUpdate<Core::TransformComponent>().Connect([&](Registry&, EntityId) { ++transformUpdates; });
    const Entity copy = source.Duplicate();

    ASSERT_TRUE(copy.IsValid());
    EXPECT_NE(copy, source);
    EXPECT_NE(copy.GetID(), source.GetID());
    EXPECT_EQ(copy.GetComponent<Core::TagComponent>().Tag, "Torch");
    // The copy becomes a sibling of the source under the same parent, not its child.
    EXPECT_EQ(copy.GetParent(), parent);
    const auto& copiedTransform = copy.GetComponent<Core::TransformComponent>();
    EXPECT_EQ(copiedTransform.Translation, glm::vec3(1, 2, 3));
    EXPECT_EQ(copiedTransform.Rotation, glm::vec3(0.1f, 0.2f, 0.3f));
    EXPECT_EQ(copiedTransform.Scale, glm::vec3(2, 2, 2));
    EXPECT_EQ(transformUpdates, 1);
    EXPECT_TRUE(copy.HasComponent<Core::Unserializable>());
    EXPECT_TRUE(copy.HasComponent<Renderer::ShadowComponent>());
    EXPECT_TRUE(copy.HasComponent<Sounds::ListenerComponent>());
    EXPECT_EQ(copy.GetComponent<Renderer::MeshComponent>().Mesh, "Sphere");
    EXPECT_EQ(copy.GetComponent<Renderer::MaterialComponent>().Materials, std::vector<std::string>{"MagicBall_Fire"});
    EXPECT_EQ(copy.GetComponent<Renderer::PointLightComponent>().Linear, 0.2f);
    EXPECT_EQ(copy.GetComponent<Renderer::DirectionalLightComponent>().Color, glm::vec3(0.1f, 0.2f, 0.3f));
    const auto& copiedCamera = copy.GetComponent<Renderer::CameraComponent>();
    EXPECT_EQ(copiedCamera.FOV, 1.0f);
    EXPECT_FLOAT_EQ(copiedCamera.AspectRatio, 1280.0f / 720.0f);

    const auto& sound = source.GetComponent<Sounds::Sound2DComponent>();
    const auto& copiedSound = copy.GetComponent<Sounds::Sound2DComponent>();
    EXPECT_EQ(copiedSound.SoundSource, "Tone");
    EXPECT_TRUE(copiedSound.Loop);
    EXPECT_EQ(copiedSound.Volume, 0.25f);
    ASSERT_TRUE(copiedSound.SoundHandle);
    // The settings are copied but the handle is not shared: each component has its own sound.
    EXPECT_NE(copiedSound.SoundHandle, sound.SoundHandle);

    EXPECT_FALSE(copy.HasComponent<Core::NativeScriptComponent>());
    EXPECT_FALSE(copy.HasComponent<Event::CollisionEventComponent>());

    // An untagged source gives "Entity"; a dead one gives the null handle.
    Entity untagged = m_Scene->CreateEntity("x");
    untagged.RemoveComponent<Core::TagComponent>();
    EXPECT_EQ(untagged.Duplicate().GetComponent<Core::TagComponent>().Tag, "Entity");
    // Both variables hold the same id, so destroying through one leaves the other stale, and that
    // stale handle is what Duplicate is called on.
    Entity dead = untagged;
    dead.Destroy();
    EXPECT_EQ(untagged.Duplicate(), Entity{});
}
