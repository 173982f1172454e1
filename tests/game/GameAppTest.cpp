// The game application reads its start scene with the game's blocks: the
// hero, monsters and pick-ups play from the first frame.
#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "Engine/core/Layer.h"
#include "Engine/scene/Components.h"
#include "Engine/scene/Scene.h"
#include "ExampleLayer.h"
#include "GameApp.h"
#include "components/GameComponents.h"
#include "scripts/HeroScript.h"
#include "scripts/ItemScript.h"
#include "support/LogCapture.h"
#include "support/RunFolder.h"

namespace fs = std::filesystem;
using namespace Engine;

namespace {

const char* const StartScene = R"(MainCamera: 2
Entities:
  - Entity: 1
    TagComponent: {Tag: Player}
    TransformComponent: {Translation: [0, 1.2, 0], Rotation: [0, 0, 0], Scale: [1, 1, 1]}
    CharacterControllerComponent: {Active: true, Head: 2, TranslationSpeed: 5, RotationSpeed: 0.002,
                                   StandingHeight: 2, CrouchingHeight: 1.2, Radius: 0.3}
  - Entity: 2
    TagComponent: {Tag: Head}
    ParentComponent: {Parent: 1}
    TransformComponent: {Translation: [0, 0.8, 0], Rotation: [0, 0, 0], Scale: [1, 1, 1]}
    CameraComponent: {FOV: 1, Near: 0.05, Far: 100}
    HeroComponent: {}
  - Entity: 3
    TagComponent: {Tag: Potion}
    TransformComponent: {Translation: [20, 0, 0], Rotation: [0, 0, 0], Scale: [1, 1, 1]}
    HealthItemComponent: {}
)";

template <typename S>
bool HasScript(Scene& scene, const char* tag)
{
    bool found = false;
    scene.GetRegistry().ViewOf<Component::Core::TagComponent, Component::Core::NativeScriptComponent>().Each(
        [&](Component::Core::TagComponent& name, Component::Core::NativeScriptComponent& script) {
            found = found || (name.Tag == tag && dynamic_cast<S*>(script.Instance) != nullptr);
        });
    return found;
}

} // namespace

TEST(GameApp, ReadsTheStartScenesGameBlocksWithTheirScripts)
{
    const TestSupport::RunFolder folder(StartScene);
    const TestSupport::WorkingFolder inFolder(folder.Path());

    TestSupport::LogCapture log;
    WindowSettings window;
    window.Width = 64;
    window.Height = 64;
    auto app = std::make_unique<GameApp>(DisplaySettings{}, window);
    ExampleLayer* world = nullptr;
    for (Layer* layer : app->GetLayerStack())
        if (auto* example = dynamic_cast<ExampleLayer*>(layer))
            world = example;
    ASSERT_NE(world, nullptr);
    Scene& scene = *world->GetScene();
    EXPECT_TRUE(HasScript<HeroScript>(scene, "Head"));
    EXPECT_TRUE(HasScript<ItemScript>(scene, "Potion"));
    app->RunFrame();
    app->RunFrame();
    EXPECT_TRUE(log.Errors().empty()) << log.Text();
    app.reset();
}
