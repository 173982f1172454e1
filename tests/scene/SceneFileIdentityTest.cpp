// What a user's scene file keeps across saves and reopenings: its entities'
// identifiers, every entity (none written as 0), and a link it is reached by.
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <yaml-cpp/yaml.h>

#include "Engine/scene/Components.h"
#include "Engine/scene/EntityCreation.h"
#include "Engine/scene/IdentifierPool.h"
#include "Engine/scene/Scene.h"
#include "Engine/scene/SceneSerializer.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "NewScene.h"

using namespace Engine;
using SceneTests::NewScene;
namespace Core = Engine::Component::Core;
namespace fs = std::filesystem;

namespace {

const char* SmallScene = R"(Scene: Untitled
MainCamera: 3002
Spectator: false
Entities:
  - Entity: 3002
    TagComponent: {Tag: Head}
    ParentComponent: {Parent: 3001}
    CameraComponent: {FOV: 1, Near: 0.1, Far: 100}
  - Entity: 3001
    TagComponent: {Tag: Body}
)";

// The identifiers a scene file names, in file order.
std::vector<std::uint32_t> FileIdentifiers(const std::string& text)
{
    std::vector<std::uint32_t> ids;
    for (const YAML::Node& entity : YAML::Load(text)["Entities"])
        ids.push_back(entity["Entity"].as<std::uint32_t>());
    return ids;
}

TEST(SceneFileIdentity, ReopeningAFileAfterItsSceneEndedKeepsItsIdentifiers)
{
    TestSupport::TempDir dir;
    const fs::path path = dir.Write("level.scene", SmallScene);

    {
        auto first = NewScene();
        ASSERT_TRUE(SceneSerializer(first).Deserialize(path.string()));
        EXPECT_TRUE(IdentifierPool::IsUsed(3001u));
    }
    // The scene is gone, and with it its claim on the identifiers.
    EXPECT_FALSE(IdentifierPool::IsUsed(3001u));
    EXPECT_FALSE(IdentifierPool::IsUsed(3002u));

    // Opened again (the editor's Open replaces the scene the same way) and
    // saved: the user's file keeps every identifier and reference.
    auto second = NewScene();
    ASSERT_TRUE(SceneSerializer(second).Deserialize(path.string()));
    ASSERT_TRUE(SceneSerializer(second).Serialize(path.string()));
    const std::string saved = TestSupport::ReadFile(path);
    EXPECT_EQ(FileIdentifiers(saved), (std::vector<std::uint32_t>{3001u, 3002u})) << saved;
    EXPECT_NE(saved.find("Parent: 3001"), std::string::npos) << saved;
    EXPECT_NE(saved.find("MainCamera: 3002"), std::string::npos) << saved;
}

// An entity destroyed while its scene plays on (a picked-up item, a spent
// ball) frees its identifier too: a file naming it reads back unchanged.
TEST(SceneFileIdentity, AnEntityDestroyedDuringPlayFreesItsIdentifier)
{
    TestSupport::TempDir dir;
    const fs::path path = dir.Write("level.scene", SmallScene);
    auto playing = NewScene();
    ASSERT_TRUE(SceneSerializer(playing).Deserialize(path.string()));
    for (EntityId id : playing->GetRegistry().Entities())
        if (playing->GetRegistry().Get<Core::Identifier>(id).ID == 3001u)
            Entity(id, &playing->GetRegistry()).Destroy();
    EXPECT_FALSE(IdentifierPool::IsUsed(3001u));
    EXPECT_TRUE(IdentifierPool::IsUsed(3002u));

    auto reread = NewScene();
    ASSERT_TRUE(SceneSerializer(reread).Deserialize(path.string()));
    bool found = false;
    for (EntityId id : reread->GetRegistry().Entities())
        found = found || reread->GetRegistry().Get<Core::Identifier>(id).ID == 3001u;
    EXPECT_TRUE(found) << "the destroyed entity's identifier was still taken";
}

TEST(SceneFileIdentity, AnEntityWithoutAnIdentifierIsWrittenWithAFreshOne)
{
    auto scene = NewScene();
    Registry& registry = scene->GetRegistry();
    // Made by hand, without the standard components.
    const EntityId bare = registry.Create();
    registry.Emplace<Core::TagComponent>(bare, "Bare");
    Entity child = scene->CreateEntity("Child");
    child.AddComponent<Core::ParentComponent>(bare);
    Entity zero = scene->CreateEntity("Zero");
    zero.GetComponent<Core::Identifier>().ID = 0;

    const std::string text = SceneSerializer(scene).SerializeToText();
    for (std::uint32_t id : FileIdentifiers(text))
        EXPECT_NE(id, 0u) << text;

    // Read back, nothing is lost: the bare entity is still the child's parent.
    TestSupport::TempDir dir;
    const fs::path path = dir.Write("written.scene", text);
    auto read = NewScene();
    TestSupport::LogCapture log;
    ASSERT_TRUE(SceneSerializer(read).Deserialize(path.string()));
    EXPECT_TRUE(log.Warnings().empty()) << log.Text();
    int found = 0;
    for (EntityId id : read->GetRegistry().Entities()) {
        const Entity entity = read->GetEntity(id);
        const std::string& tag = entity.GetComponent<Core::TagComponent>().Tag;
        found += tag == "Bare" || tag == "Child" || tag == "Zero";
        if (tag == "Child") {
            EXPECT_EQ(entity.GetParent().GetComponent<Core::TagComponent>().Tag, "Bare");
        }
    }
    EXPECT_EQ(found, 3);
}

TEST(SceneFileIdentity, SavingThroughALinkWritesItsTarget)
{
    TestSupport::TempDir dir;
    const fs::path target = dir.Write("kept/level.scene", SmallScene);
    const fs::path link = dir.Path() / "level.scene";
    fs::create_symlink(target, link);

    auto scene = NewScene();
    ASSERT_TRUE(SceneSerializer(scene).Deserialize(link.string()));
    scene->CreateEntity("Added");
    ASSERT_TRUE(SceneSerializer(scene).Serialize(link.string()));

    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_NE(TestSupport::ReadFile(target).find("Tag: Added"), std::string::npos);
}

} // namespace
