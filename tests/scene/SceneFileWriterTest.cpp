// The scene writer: the exact text of a small scene with every engine block,
// a round trip through a file, and a write that fails.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/audio/SoundEngine.h"
#include "Engine/audio/SoundSource.h"
#include "Engine/library/SoundLibrary.h"
#include "Engine/physics/PhysicsAPI.h"
#include "Engine/renderer/ParticleSystem.h"
#include "Engine/scene/Components.h"
#include "Engine/scene/EntityCreation.h"
#include "Engine/scene/Scene.h"
#include "Engine/scene/SceneSerializer.h"
#include "support/FileSizeLimit.h"
#include "support/GlSceneFixture.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "NewScene.h"

using namespace Engine;
using SceneTests::NewScene;
namespace Core = Engine::Component::Core;
namespace Renderer = Engine::Component::Renderer;
namespace Phys = Engine::Component::Physics;
namespace Sounds = Engine::Component::Audio;

namespace {

// Every engine component has its handler's outside objects made for real:
// particle systems on the GL context, sounds on a silent loopback device,
// physics on Bullet.
class SceneFileTest : public TestSupport::GlSceneTest {
protected:
    // Runs before each test of the fixture. The GL part comes first, and the sound device is
    // started only if that part succeeded.
    void SetUp() override
    {
        GlSceneTest::SetUp();
        // A fatal assertion inside the base SetUp returns from that function only, so control
        // comes back here even after a failure. Without this check the sound would be started on a
        // half-built fixture.
        if (HasFatalFailure())
            return;
        StartSound();
    }

    // A small scene with every block the engine writes.
    static std::shared_ptr<Scene> ShowcaseScene()
    {
        // The identifiers 11 to 17 are given by hand so that the expected text can name them. The
        // order of creation counts too: the writer goes from the highest registry index down, so
        // the player, made first, comes last in the text. Adding, dropping or moving an entity
        // here means changing ShowcaseText as well.
        auto scene = NewScene();
        Registry& registry = scene->GetRegistry();

        Entity player = CreateEntityWithID(registry, "Player", 11);
        player.GetComponent<Core::TransformComponent>().Translation = {0.0f, 1.0f, 8.0f};
        Entity head = CreateEntityWithID(registry, "Head", 12);
        // The component holds the registry's entity id, while the file holds the identifier: this
        // link is written as "Parent: 11". The player therefore has to exist before its head. The
        // controller's Head and the main camera are references of the same kind, both written as
        // 12.
        head.AddComponent<Core::ParentComponent>(player.GetEntityId());
        head.GetComponent<Core::TransformComponent>().Translation = {0.0f, 0.75f, 0.0f};
        auto& camera = head.AddComponent<Renderer::CameraComponent>();
        camera.FOV = 1.25f;
        camera.Near = 0.05f;
        camera.Far = 500.0f;
        head.AddComponent<Sounds::ListenerComponent>();
        head.AddComponent<Sounds::Sound2DComponent>("Tone", true, 0.25f);
        // Only Active and Head are set. The speeds, heights and radius in the expected text are
        // the component's defaults, so a changed default shows up as a difference there.
        auto& controller = player.AddComponent<Phys::CharacterControllerComponent>();
        controller.Active = true;
        controller.Head = head.GetEntityId();
        scene->SetMainCamera(head.GetEntityId());

        Entity torch = CreateEntityWithID(registry, "Torch", 13);
        auto& transform = torch.GetComponent<Core::TransformComponent>();
        transform.Translation = {-2.5f, 0.0f, -8.0f};
        transform.Rotation = {0.0f, 1.5f, 0.0f};
        transform.Scale = {1.0f, 2.0f, 1.0f};
        torch.AddComponent<Renderer::MeshComponent>("Torch");
        // The constructor gives the first material and the push the second, so that the written
        // list has more than one entry and its order can be checked.
        auto& materials = torch.AddComponent<Renderer::MaterialComponent>("Wood");
        materials.Materials.push_back("Iron");
        torch.AddComponent<Renderer::ShadowComponent>();
        torch.AddComponent<Renderer::PointLightComponent>(glm::vec3(1.0f, 0.5f, 0.25f), 1.0f, 0.25f, 0.125f);
        // EmitPower and ColorEnd are moved off their defaults; the other particle values in the
        // expected text come from the component itself.
        Renderer::ParticleSystemComponent fire;
        fire.EmitPower = 0.5f;
        fire.ColorEnd = {1.0f, 0.0f, 0.0f, 0.5f};
        torch.AddComponent<Renderer::ParticleSystemComponent>(fire);
        // After the sound's name come Loop, Paused and Volume, as the expected text shows them.
        torch.AddComponent<Sounds::Sound3DComponent>("Tone", true, true, 0.75f);

        Entity sun = CreateEntityWithID(registry, "Sun", 14);
        auto& light = sun.AddComponent<Renderer::DirectionalLightComponent>();
        light.Direction = {0.5f, -1.0f, -0.5f};

        Entity crate = CreateEntityWithID(registry, "Crate", 15);
        // The material handle starts out null and only the three numbers reach the file. The round
        // trip later expects a handle in the entity read back.
        crate.AddComponent<Phys::PhysicsMaterialComponent>(nullptr, 0.25f, 0.5f, 0.75f);
        // The dynamic block is added before the static one but written after it: the order of
        // blocks in the file does not follow the order of adding.
        crate.AddComponent<Phys::DynamicConvexComponent>();
        crate.AddComponent<Phys::StaticColliderComponent>();

        Entity hidden = CreateEntityWithID(registry, "Hidden", 16);
        hidden.AddComponent<Core::Unserializable>();
        // The empty tag is deliberate: in the file this entity is tagged "Entity", and the round
        // trip finds it by that name.
        Entity orphan = CreateEntityWithID(registry, "", 17);
        orphan.AddComponent<Core::ParentComponent>(hidden.GetEntityId());
        return scene;
    }
};

// Entities go out from the highest registry index down; the unserializable
// one is left out, and its child names a parent that is not in the file.
// Every float is the shortest decimal that reads back to it (0.05, not
// 0.0500000007).
const char* const ShowcaseText = R"(Scene: Untitled
MainCamera: 12
Spectator: false
Entities:
  - Entity: 17
    TagComponent:
      Tag: Entity
    ParentComponent:
      Parent: 16
    TransformComponent:
      Translation: [0, 0, 0]
      Rotation: [0, 0, 0]
      Scale: [1, 1, 1]
  - Entity: 15
    TagComponent:
      Tag: Crate
    TransformComponent:
      Translation: [0, 0, 0]
      Rotation: [0, 0, 0]
      Scale: [1, 1, 1]
    PhysicsMaterialComponent: {StaticFriction: 0.25, DynamicFriction: 0.5, Restitution: 0.75}
    StaticColliderComponent: {}
    DynamicConvexComponent: {}
  - Entity: 14
    TagComponent:
      Tag: Sun
    TransformComponent:
      Translation: [0, 0, 0]
      Rotation: [0, 0, 0]
      Scale: [1, 1, 1]
    DirectionalLightComponent:
      Direction: [0.5, -1, -0.5]
      Color: [0.8, 0.8, 0.8]
  - Entity: 13
    TagComponent:
      Tag: Torch
    TransformComponent:
      Translation: [-2.5, 0, -8]
      Rotation: [0, 1.5, 0]
      Scale: [1, 2, 1]
    MeshComponent:
      Mesh: Torch
    MaterialComponent:
      Materials:
        - Wood
        - Iron
    ShadowComponent: {}
    PointLightComponent:
      Color: [1, 0.5, 0.25]
      Constant: 1
      Linear: 0.25
      Quadratic: 0.125
    ParticleSystemComponent:
      Type: 0
      EmitPower: 0.5
      Cooling: 0.05
      ParticleSize: 0.01
      ColorStart: [1, 1, 0, 1]
      ColorEnd: [1, 0, 0, 0.5]
    Sound3DComponent:
      SoundSource: Tone
      Loop: true
      Paused: true
      Volume: 0.75
  - Entity: 12
    TagComponent:
      Tag: Head
    ParentComponent:
      Parent: 11
    TransformComponent:
      Translation: [0, 0.75, 0]
      Rotation: [0, 0, 0]
      Scale: [1, 1, 1]
    CameraComponent:
      FOV: 1.25
      Near: 0.05
      Far: 500
    Sound2DComponent:
      SoundSource: Tone
      Loop: true
      Volume: 0.25
    ListenerComponent: {}
  - Entity: 11
    TagComponent:
      Tag: Player
    TransformComponent:
      Translation: [0, 1, 8]
      Rotation: [0, 0, 0]
      Scale: [1, 1, 1]
    CharacterControllerComponent:
      Active: true
      Head: 12
      TranslationSpeed: 5
      RotationSpeed: 0.002
      StandingHeight: 2
      CrouchingHeight: 1.2
      Radius: 0.3
)";

} // namespace

TEST_F(SceneFileTest, GoldenTextOfASceneWithEveryEngineBlock)
{
    auto scene = ShowcaseScene();
    // The whole text is compared, so indentation, block order and the spelling of each number are
    // part of what is checked.
    EXPECT_EQ(SceneSerializer(scene).SerializeToText(), ShowcaseText);

    auto empty = NewScene();
    // With no main camera set the MainCamera line is left out altogether, and a scene without
    // entities gets an explicit empty list.
    EXPECT_EQ(SceneSerializer(empty).SerializeToText(), "Scene: Untitled\nSpectator: false\nEntities: []\n");
}

namespace {

// Finds an entity by its tag, since identifiers change on reading. It returns the first match in
// registry order, so a tag looked up here should be unique in the scene, and every entity must
// have a TagComponent. When nothing matches, the test is marked as failed but goes on with an
// empty Entity.
Entity ByTag(Scene& scene, const std::string& tag)
{
    for (EntityId id : scene.GetRegistry().Entities()) {
        Entity entity = scene.GetEntity(id);
        if (entity.GetComponent<Core::TagComponent>().Tag == tag)
            return entity;
    }
    ADD_FAILURE() << "no entity tagged " << tag;
    return {};
}

} // namespace

TEST_F(SceneFileTest, RoundTripGivesTheSameSceneWithReferencesToTheNewEntities)
{
    auto original = ShowcaseScene();
    original->SetSpectating(true);
    // Floats that only read back exactly when every digit is written.
    auto& odd = ByTag(*original, "Torch").GetComponent<Core::TransformComponent>();
    // At this size neighbouring floats lie 1/128 apart, so 123456.789f is really 123456.7890625;
    // written with six digits it would come back as 123457. The reference points into the original
    // scene, which stays alive and unchanged so that the copy can be compared with it below.
    odd.Translation = {0.1f, 1.0f / 3.0f, 123456.789f};
    odd.Rotation = {1e-7f, -3.14159274f, 2.71828175f};
    // A very large exponent and a negative zero, whose sign is easily lost in text.
    odd.Scale = {1e30f, -0.0f, 0.7f};

    TestSupport::TempDir folder;
    const std::string path = (folder.Path() / "round.scene").string();
    ASSERT_TRUE(SceneSerializer(original).Serialize(path));
    auto copy = NewScene();
    TestSupport::LogCapture log;
    // The orphan's parent is not written, but its identifier is: the reader
    // names that reference, and a save over the file would drop it.
    EXPECT_FALSE(SceneSerializer(copy).Deserialize(path));
    EXPECT_EQ(log.Warnings(), std::vector<std::string>{"Scene file " + path + ": line 9: entity 17: ParentComponent "
                                                       "Parent names 16, which no entity of the file has; the entity "
                                                       "is a root"})
        << log.Text();

    // Read in the run that wrote it: every entity has a fresh identifier.
    EXPECT_EQ(copy->GetRegistry().Alive(), original->GetRegistry().Alive() - 1); // not the hidden one
    EXPECT_TRUE(copy->IsSpectating());
    Entity player = ByTag(*copy, "Player");
    Entity head = ByTag(*copy, "Head");
    Entity torch = ByTag(*copy, "Torch");
    // The original scene is still alive and holds 11, so the copy's player has to get another
    // identifier. The checks that follow show that references written as 11 and 12 were carried
    // over to the new entities.
    EXPECT_NE(player.GetID(), 11u);
    EXPECT_EQ(head.GetParent(), player);
    EXPECT_EQ(copy->GetMainCamera(), head.GetEntityId());
    EXPECT_FALSE(ByTag(*copy, "Entity").GetParent()); // its parent was not written

    const auto& transform = torch.GetComponent<Core::TransformComponent>();
    // Exact equality is meant here, with no tolerance: the text must read back to the very same
    // float.
    EXPECT_EQ(transform.Translation, odd.Translation);
    EXPECT_EQ(transform.Rotation, odd.Rotation);
    EXPECT_EQ(transform.Scale.x, odd.Scale.x);
    // Negative zero compares equal to zero, so only the sign bit can show that the sign survived.
    EXPECT_TRUE(std::signbit(transform.Scale.y));
    EXPECT_EQ(transform.Scale.z, odd.Scale.z);

    const auto& controller = player.GetComponent<Phys::CharacterControllerComponent>();
    EXPECT_TRUE(controller.Active);
    EXPECT_EQ(controller.Head, head.GetEntityId());
    // The file has no entry for this handle, so it must have been made while reading. The same
    // goes for the sound handle, the particle system and the physics material below.
    EXPECT_TRUE(controller.Controller);
    EXPECT_EQ(controller.CrouchingHeight, 1.2f);
    const auto& camera = head.GetComponent<Renderer::CameraComponent>();
    EXPECT_EQ(camera.FOV, 1.25f);
    EXPECT_EQ(camera.Near, 0.05f);
    EXPECT_EQ(camera.Far, 500.0f);
    // The aspect ratio is not written to the file either; the copy has to get 1280 / 720, about
    // 1.778, from elsewhere.
    EXPECT_FLOAT_EQ(camera.AspectRatio, 1280.0f / 720.0f);
    EXPECT_TRUE(head.HasComponent<Sounds::ListenerComponent>());
    const auto& music = head.GetComponent<Sounds::Sound2DComponent>();
    EXPECT_EQ(music.SoundSource, "Tone");
    EXPECT_TRUE(music.Loop);
    EXPECT_EQ(music.Volume, 0.25f);
    EXPECT_TRUE(music.SoundHandle);

    EXPECT_EQ(torch.GetComponent<Renderer::MaterialComponent>().Materials, (std::vector<std::string>{"Wood", "Iron"}));
    EXPECT_EQ(torch.GetComponent<Renderer::MeshComponent>().Mesh, "Torch");
    EXPECT_TRUE(torch.HasComponent<Renderer::ShadowComponent>());
    const auto& light = torch.GetComponent<Renderer::PointLightComponent>();
    EXPECT_EQ(light.Color, glm::vec3(1.0f, 0.5f, 0.25f));
    EXPECT_EQ(light.Quadratic, 0.125f);
    const auto& fire = torch.GetComponent<Renderer::ParticleSystemComponent>();
    EXPECT_EQ(fire.EmitPower, 0.5f);
    EXPECT_EQ(fire.ColorEnd, glm::vec4(1.0f, 0.0f, 0.0f, 0.5f));
    EXPECT_NE(fire.System, nullptr);
    const auto& crackle = torch.GetComponent<Sounds::Sound3DComponent>();
    EXPECT_TRUE(crackle.Paused);
    EXPECT_EQ(crackle.Volume, 0.75f);

    Entity crate = ByTag(*copy, "Crate");
    const auto& material = crate.GetComponent<Phys::PhysicsMaterialComponent>();
    EXPECT_EQ(material.StaticFriction, 0.25f);
    EXPECT_EQ(material.Restitution, 0.75f);
    EXPECT_TRUE(material.Material);
    EXPECT_TRUE(crate.HasComponent<Phys::DynamicConvexComponent>());
    EXPECT_TRUE(crate.HasComponent<Phys::StaticColliderComponent>());
    EXPECT_EQ(ByTag(*copy, "Sun").GetComponent<Renderer::DirectionalLightComponent>().Direction,
              glm::vec3(0.5f, -1.0f, -0.5f));

}

TEST_F(SceneFileTest, AFailedWriteLeavesTheOldFileAsItWas)
{
    auto scene = ShowcaseScene();
    TestSupport::TempDir folder;

    {
        SCOPED_TRACE("a folder that does not exist");
        // The folder "missing" is never made, so the write has nowhere to go; the writer is
        // expected to report that, not to create the folder.
        const auto path = folder.Path() / "missing" / "new.scene";
        TestSupport::LogCapture log;
        EXPECT_FALSE(SceneSerializer(scene).Serialize(path.string()));
        EXPECT_FALSE(std::filesystem::exists(path));
        // This one is an ASSERT because front() on an empty list is undefined.
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_NE(log.Errors().front().find(path.string()), std::string::npos);
    }
    {
        SCOPED_TRACE("a write that runs out of room part way");
        // The old text is 46 bytes, under the limit of 64 set below, so a file cut off at the
        // limit could not pass for it.
        const std::string old = "Scene: Untitled\nSpectator: false\nEntities: []\n";
        const auto path = folder.Write("old.scene", old);
        // The process may write no file longer than 64 bytes: the new text
        // is cut short, as on a full disk.
        TestSupport::LogCapture log;
        // Starts as true so that only an answer of false from Serialize can satisfy the check. It
        // is declared outside the inner block because the limit lives for that one call only, and
        // the checks come after it.
        bool written = true;
        {
            TestSupport::FileSizeLimit full(64);
            ASSERT_TRUE(full.InForce());
            written = SceneSerializer(scene).Serialize(path.string());
        }
        EXPECT_FALSE(written);
        EXPECT_EQ(TestSupport::ReadFile(path), old);
        EXPECT_EQ(log.Errors().size(), 1u);
        // A failed write must not also announce success.
        EXPECT_FALSE(log.Contains(spdlog::level::info, "Scene written to"));
        // No temporary file is left beside it.
        int files = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.Path()))
            ++files;
        // The one file is old.scene. A folder "missing" left by the first case would be counted
        // here too.
        EXPECT_EQ(files, 1);
    }
    {
        SCOPED_TRACE("links that go round in a loop");
        TestSupport::TempDir loop;
        const auto path = loop.Path() / "level.scene";
        // Link targets are relative to the folder of the link, so level.scene leads to other.scene
        // and back again, and no real file is ever reached.
        std::filesystem::create_symlink("other.scene", path);
        std::filesystem::create_symlink("level.scene", loop.Path() / "other.scene");
        TestSupport::LogCapture log;
        EXPECT_FALSE(SceneSerializer(scene).Serialize(path.string()));
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_NE(log.Errors().front().find(path.string()), std::string::npos);
        // symlink_status looks at the link itself; following it would only run into the loop.
        // Together with the stored target checked next, this shows that the failed save left the
        // link alone.
        EXPECT_TRUE(std::filesystem::is_symlink(std::filesystem::symlink_status(path))) << "the link was replaced";
        EXPECT_EQ(std::filesystem::read_symlink(path), "other.scene");
    }
}
