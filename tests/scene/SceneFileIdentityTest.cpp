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

using namespace Engine;
namespace Core = Engine::Component::Core;
namespace fs = std::filesystem;

namespace {

std::shared_ptr<Scene> NewScene()
{
    return std::make_shared<Scene>(SceneContext{1280, 720, {}});
}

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
