// The game application reads its start scene with the game's blocks: the
// hero, monsters and pick-ups play from the first frame.
#include <memory>

#include <gtest/gtest.h>

#include "Engine/scene/Components.h"
#include "Engine/scene/Scene.h"
#include "ExampleLayer.h"
#include "GameApp.h"
#include "GameSetup.h"
#include "components/GameComponents.h"
#include "scripts/HeroScript.h"
#include "scripts/ItemScript.h"
#include "support/LogCapture.h"
#include "support/RunFolder.h"

using namespace Engine;

namespace {

// The Potion entry names its item component but no script, so an ItemScript found on it later must
// have been bound while the scene was read.
const std::string StartScene = GameTest::HeroOnAFloor(R"(  - Entity: 4
    TagComponent: {Tag: Potion}
    TransformComponent: {Translation: [20, 0, 0], Rotation: [0, 0, 0], Scale: [1, 1, 1]}
    HealthItemComponent: {}
)");

// Looks for an entity that has both this tag and a bound script of type S. A dynamic_cast of a
// null Instance gives null, so a script component with nothing bound counts as not found.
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
    // The run folder has to be current before StartGame, and it is declared first so that it
    // outlives inFolder.
    const TestSupport::RunFolder folder(StartScene);
    const TestSupport::WorkingFolder inFolder(folder.Path());

    // Capturing starts before the application does, so errors logged while the scene is read count
    // too.
    TestSupport::LogCapture log;
    auto app = GameTest::StartGame();
    ExampleLayer* world = GameTest::WorldLayerOf(*app);
    ASSERT_NE(world, nullptr);
    Scene& scene = *world->GetScene();
    EXPECT_TRUE(HasScript<HeroScript>(scene, "Head"));
    EXPECT_TRUE(HasScript<ItemScript>(scene, "Potion"));
    app->RunFrame();
    app->RunFrame();
    EXPECT_TRUE(log.Errors().empty()) << log.Text();
    // The world pointer and the scene reference must not be used after this.
    app.reset();
}
