// The world layer in a real application: the start scene, its failures, and
// the game events it acts on.
#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "Engine/core/Application.h"
#include "Engine/scene/Components.h"
#include "Engine/scene/Scene.h"
#include "ExampleLayer.h"
#include "GameEvents.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using namespace Engine;
using Engine::Component::Physics::CharacterControllerComponent;

namespace {

// Runs the application in a folder whose assets are the repository's, but for
// the start scene, which the test supplies (or leaves out).
class WorldLayerTest : public ::testing::Test {
protected:
    void StartIn(const char* startScene)
    {
        const fs::path repository = fs::current_path();
        fs::create_directories(m_Folder.Path() / "assets");
        for (const auto& entry : fs::directory_iterator(repository / "assets")) {
            if (entry.path().filename() != "scenes")
                fs::create_symlink(entry.path(), m_Folder.Path() / "assets" / entry.path().filename());
        }
        if (startScene)
            m_Folder.Write("assets/scenes/test.scene", startScene);
        else
            fs::create_directories(m_Folder.Path() / "assets" / "scenes");
        fs::current_path(m_Folder.Path());

        WindowSettings window;
        window.Width = 64;
        window.Height = 64;
        m_App = std::make_unique<Application>(DisplaySettings{}, window);
        m_Layer = new ExampleLayer();
        m_App->PushLayer(m_Layer);
    }

    void TearDown() override { m_App.reset(); }

    std::shared_ptr<Scene> TheScene() { return m_Layer->GetScene(); }

    TestSupport::TempDir m_Folder{};
    TestSupport::LogCapture m_Log;
    std::unique_ptr<Application> m_App;
    ExampleLayer* m_Layer = nullptr;
};

const char* const SmallScene = R"(MainCamera: 7002
Entities:
  - Entity: 7001
    TagComponent: {Tag: Player}
    TransformComponent: {Translation: [0, 1.2, 0], Rotation: [0, 0, 0], Scale: [1, 1, 1]}
    CharacterControllerComponent: {Active: false, Head: 7002, TranslationSpeed: 5, RotationSpeed: 0.002,
                                   StandingHeight: 2, CrouchingHeight: 1.2, Radius: 0.3}
  - Entity: 7002
    TagComponent: {Tag: Head}
    ParentComponent: {Parent: 7001}
    CameraComponent: {FOV: 1, Near: 0.05, Far: 100}
)";

} // namespace

TEST_F(WorldLayerTest, LoadsTheStartSceneWithActiveControllersAndASky)
{
    StartIn(SmallScene);
    auto scene = TheScene();
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->GetRegistry().Alive(), 2u);
    EXPECT_TRUE(scene->GetSkybox());
    EXPECT_FALSE(IsNull(scene->GetMainCamera()));
    scene->GetRegistry().ViewOf<CharacterControllerComponent>().Each(
        [](CharacterControllerComponent& controller) { EXPECT_TRUE(controller.Active); });
    m_App->RunFrame();
    m_App->RunFrame();
    EXPECT_TRUE(m_Log.Errors().empty()) << m_Log.Text();
    EXPECT_EQ(m_Layer->GetName(), "Example");
}

TEST_F(WorldLayerTest, AMissingStartSceneLeavesARunningGameAndAClearError)
{
    StartIn(nullptr);
    ASSERT_TRUE(TheScene());
    EXPECT_EQ(TheScene()->GetRegistry().Alive(), 0u);
    m_App->RunFrame();
    EXPECT_TRUE(m_App->IsRunning());
    EXPECT_GT(m_Log.Count("The start scene assets/scenes/test.scene could not be read completely"), 0)
        << m_Log.Text();
}

TEST_F(WorldLayerTest, ABrokenStartSceneLeavesARunningGameAndAClearError)
{
    StartIn("Entities:\n  - Entity: 1\n   Broken: [\n");
    m_App->RunFrame();
    EXPECT_TRUE(m_App->IsRunning());
    EXPECT_GT(m_Log.Count("could not be read completely"), 0) << m_Log.Text();
    EXPECT_GT(m_Log.Count("assets/scenes/test.scene: line"), 0) << m_Log.Text();
}

TEST_F(WorldLayerTest, MenuEventsSwitchTheControllersAndTheEndOfTheGameRemovesTheLayer)
{
    StartIn(SmallScene);
    auto scene = TheScene();
    auto active = [&scene] {
        bool any = false;
        scene->GetRegistry().ViewOf<CharacterControllerComponent>().Each(
            [&any](CharacterControllerComponent& controller) { any = any || controller.Active; });
        return any;
    };

    MenuEvent open(true);
    m_App->OnEvent(open);
    EXPECT_FALSE(active());
    EXPECT_FALSE(open.Handled);
    MenuEvent closed(false);
    m_App->OnEvent(closed);
    EXPECT_TRUE(active());

    const std::weak_ptr<Scene> watch = scene;
    scene.reset();
    RaiseGameWon();
    EXPECT_FALSE(watch.expired()) << "the layer goes at the start of the next frame";
    m_App->RunFrame();
    EXPECT_TRUE(watch.expired()) << "the detached layer released its scene";
    EXPECT_TRUE(m_App->GetLayerStack().begin() == m_App->GetLayerStack().end());
}
