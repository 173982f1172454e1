// The start scene with a second entity under the Head's identifier: read,
// saved over through File > Save and read again. Each entity keeps what is
// written under it and the first the identifier; the references to it (the
// main camera, the controller's head) reach the later one, as a later entry
// of the file's map of identifiers replaces the one before, and the save
// writes them with its fresh identifier and keeps the file as it was beside
// it.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/scene/Components.h"
#include "Engine/scene/Scene.h"
#include "Engine/scene/SceneSerializer.h"
#include "ExampleLayer.h"
#include "SceneText.h"
#include "components/GameComponents.h"
#include "scenefile/GameSceneHooks.h"
#include "support/LogCapture.h"
#include "support/RunFolder.h"
#include "support/ScriptedChooser.h"
#include "support/TestApplication.h"

namespace fs = std::filesystem;
using namespace Engine;
namespace Core = Engine::Component::Core;
namespace Renderer = Engine::Component::Renderer;
namespace Phys = Engine::Component::Physics;
namespace Sound = Engine::Component::Audio;
using GameTest::SceneText;

namespace {

// Inserted after the shipped Head, under its identifier: a tag alone.
const std::string Echo = "  - Entity: 100002\n    TagComponent:\n      Tag: Echo\n";

Entity Tagged(Scene& scene, const std::string& tag)
{
    Entity found;
    int count = 0;
    for (EntityId id : scene.GetRegistry().Entities()) {
        Entity entity = scene.GetEntity(id);
        if (entity.GetComponent<Core::TagComponent>().Tag == tag) {
            found = entity;
            ++count;
        }
    }
    EXPECT_EQ(count, 1) << tag;
    return found;
}

// The Head as the shipped file writes it, and the Echo as it was written,
// with the references that named the identifier both had.
void ExpectHeadAndEcho(Scene& scene)
{
    Entity head = Tagged(scene, "Head");
    ASSERT_TRUE(head);
    EXPECT_EQ(head.GetID(), 100002u);
    EXPECT_TRUE(head.HasComponent<Renderer::CameraComponent>());
    EXPECT_TRUE(head.HasComponent<Sound::ListenerComponent>());
    EXPECT_TRUE(head.HasComponent<HeroComponent>());
    Entity player = Tagged(scene, "Player");
    EXPECT_EQ(head.GetParent(), player);

    Entity echo = Tagged(scene, "Echo");
    ASSERT_TRUE(echo);
    EXPECT_NE(echo.GetID(), 100002u);
    EXPECT_EQ(scene.GetMainCamera(), echo.GetEntityId());
    EXPECT_EQ(player.GetComponent<Phys::CharacterControllerComponent>().Head, echo.GetEntityId());
    EXPECT_FALSE(echo.HasComponent<Renderer::CameraComponent>());
    EXPECT_FALSE(echo.HasComponent<Sound::ListenerComponent>());
    EXPECT_FALSE(echo.HasComponent<HeroComponent>());
    EXPECT_FALSE(echo.HasComponent<Core::ParentComponent>());
}

// Every entity's text but the one holding `tag`, in order of text.
std::vector<std::string> AllBut(const SceneText& text, const std::string& tag, std::string& taken)
{
    std::vector<std::string> others;
    for (const std::string& entity : text.Entities) {
        if (entity.find("      Tag: " + tag + "\n") != std::string::npos)
            taken = entity;
        else
            others.push_back(entity);
    }
    std::sort(others.begin(), others.end());
    return others;
}

} // namespace

TEST(RepeatedIdentifierSave, EveryEntityKeepsItsBlocksTheReferencesReachTheLaterOneAndTheOriginalIsKept)
{
    const std::string shipped = TestSupport::ReadFile(fs::current_path() / "assets/scenes/test.scene");
    const std::string afterHead = "  - Entity: 100003\n";
    const size_t at = shipped.find(afterHead);
    ASSERT_NE(at, std::string::npos);
    const std::string original = shipped.substr(0, at) + Echo + shipped.substr(at);

    TestSupport::RunFolder folder(original);
    TestSupport::WorkingFolder inFolder(folder.Path());
    const fs::path file = folder.Path() / "assets/scenes/test.scene";
    InstallGameSceneHooks();
    TestSupport::ScriptedChooser chooser;
    chooser.Choose(file.string());
    TestSupport::LogCapture log;
    {
        TestSupport::TestApplication app;
        auto* layer = new ExampleLayer();
        app.PushLayer(layer);
        ExpectHeadAndEcho(*layer->GetScene());
        layer->SaveScene(); // File > Save, over the start scene
    }
    EXPECT_EQ(log.Count("was read incompletely; the file as it was is kept as " + file.string() + ".bak"), 1)
        << log.Text();
    EXPECT_EQ(TestSupport::ReadFile(file.string() + ".bak"), original);

    // Saved, the Echo keeps its tag under its fresh identifier, and the
    // references to it name that identifier; every other entity keeps its
    // text to the letter.
    const SceneText saved(TestSupport::ReadFile(file));
    std::string echoAfter;
    const std::vector<std::string> others = AllBut(saved, "Echo", echoAfter);
    const std::string entityLine = echoAfter.substr(0, echoAfter.find('\n'));
    const std::string fresh = entityLine.substr(std::string("  - Entity: ").size());
    EXPECT_NE(fresh, "100002");
    EXPECT_EQ(echoAfter, entityLine + "\n    TagComponent:\n      Tag: Echo\n    TransformComponent:\n"
                                      "      Translation: [0, 0, 0]\n      Rotation: [0, 0, 0]\n"
                                      "      Scale: [1, 1, 1]\n");
    EXPECT_EQ(saved.Head, "Scene: Untitled\nMainCamera: " + fresh + "\nSpectator: false\nEntities:\n");
    std::string shippedWithFresh = shipped;
    const std::string headLine = "      Head: 100002\n";
    ASSERT_NE(shippedWithFresh.find(headLine), std::string::npos);
    shippedWithFresh.replace(shippedWithFresh.find(headLine), headLine.size(), "      Head: " + fresh + "\n");
    std::string echoShipped;
    EXPECT_EQ(others, AllBut(SceneText(shippedWithFresh), "Echo", echoShipped));

    // Read again, the file is whole: no identifier is repeated any more.
    {
        TestSupport::TestApplication app;
        auto scene = std::make_shared<Scene>();
        EXPECT_TRUE(SceneSerializer(scene).Deserialize(file.string())) << log.Text();
        ExpectHeadAndEcho(*scene);
        std::size_t written = 0; // the hero's hand effect is made by its script, not read
        for (EntityId id : scene->GetRegistry().Entities())
            written += scene->GetRegistry().Has<Core::Unserializable>(id) ? 0 : 1;
        EXPECT_EQ(written, SceneText(original).Entities.size());
    }
}
