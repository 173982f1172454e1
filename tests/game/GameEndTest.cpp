// The end of the game on a real application with the game's layers: what is
// left after the next frame, what the menu shows, and that nothing touches
// the layers and the scene that the end has queued for removal.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/core/KeyCodes.h"
#include "Engine/core/events/KeyEvents.h"
#include "Engine/scene/Components.h"
#include "Engine/scene/Scene.h"
#include "Engine/scene/ScriptableEntity.h"
#include "ExampleLayer.h"
#include "GameApp.h"
#include "GameEvents.h"
#include "overlays/HudLayer.h"
#include "overlays/MenuLayer.h"
#include "OverlayPixels.h"
#include "support/LogCapture.h"
#include "support/TestApplication.h"

using namespace Engine;
using Engine::Component::Core::TransformComponent;
using Engine::Component::Physics::CharacterControllerComponent;
using GameTests::CentredPictures;
using GameTests::CountDifferent;
using TestSupport::TestApplication;

namespace {

std::vector<std::string> LayerNames(Application& app)
{
    std::vector<std::string> names;
    for (Layer* layer : app.GetLayerStack())
        names.push_back(layer->GetName());
    return names;
}

template <typename T>
T* FindLayer(Application& app)
{
    for (Layer* layer : app.GetLayerStack())
        if (auto* found = dynamic_cast<T*>(layer))
            return found;
    return nullptr;
}

int ActiveControllers(Scene& scene)
{
    int active = 0;
    scene.GetRegistry().ViewOf<CharacterControllerComponent>().Each(
        [&active](CharacterControllerComponent& controller) { active += controller.Active; });
    return active;
}

constexpr int W = TestApplication::Width;
constexpr int H = TestApplication::Height;

} // namespace

TEST(GameEnd, AfterAWonGameOnlyTheMenuIsLeftAndItShowsVictory)
{
    TestApplication app;
    PushGameLayers(app);
    EXPECT_EQ(LayerNames(app), (std::vector<std::string>{"Example", "Menu", "HUD"}));
    auto probe = new GameTests::PixelProbe(W, H);
    app.PushOverlay(probe);
    app.RunFrame();

    auto* world = FindLayer<ExampleLayer>(app);
    auto* hud = FindLayer<HudLayer>(app);
    auto* menu = FindLayer<MenuLayer>(app);
    ASSERT_TRUE(world && hud && menu);
    const std::weak_ptr<Scene> scene = world->GetScene();
    const int active = ActiveControllers(*world->GetScene());
    ASSERT_GT(active, 0) << "the start scene has the player's controller";

    TestSupport::LogCapture log;
    RaiseGameWon();
    EXPECT_EQ(menu->GetEndScreen(), MenuLayer::EndScreen::Victory);
    EXPECT_EQ(log.Count("End of the game: victory"), 1) << log.Text();
    EXPECT_TRUE(app.IsQueuedForRemoval(world));
    EXPECT_TRUE(app.IsQueuedForRemoval(hud));
    EXPECT_FALSE(app.IsQueuedForRemoval(menu));

    // Until the next frame the queued world layer passes events on without
    // handing them to its scene: the menu's Escape leaves the controllers be.
    KeyPressedEvent escape(Key::Escape, false);
    app.OnEvent(escape);
    EXPECT_TRUE(menu->IsMenuOpen());
    EXPECT_FALSE(escape.Handled);
    EXPECT_EQ(ActiveControllers(*scene.lock()), active);
    // The HUD still keeps its own books.
    CharacterManaEvent mana(40.0f);
    app.OnEvent(mana);
    EXPECT_FLOAT_EQ(hud->GetManaBar().GetFill().GetComponent<TransformComponent>().Scale.x, 120.0f);

    app.RunFrame();
    EXPECT_EQ(LayerNames(app), (std::vector<std::string>{"Menu", "PixelProbe"}));
    EXPECT_TRUE(scene.expired()) << "the world layer let its scene go";
    // The whole small window lies inside the banner; no HUD sprite is drawn over it.
    const GameTests::Rgb clearColor{0, 77, 128};
    EXPECT_EQ(CountDifferent(probe->Pixels(), CentredPictures(W, H, {"assets/textures/Victory.png"}, clearColor)), 0);

    // The menu stays and its keys keep working with no world below.
    app.OnEvent(escape);
    EXPECT_FALSE(menu->IsMenuOpen());
    app.RunFrame();
    EXPECT_EQ(CountDifferent(probe->Pixels(), CentredPictures(W, H, {"assets/textures/Victory.png"}, clearColor)), 0);
}

TEST(GameEnd, TwoEndsBeforeTheNextFrameRemoveEachLayerOnceAndTheLastOutcomeShows)
{
    TestApplication app;
    auto journal = std::make_shared<TestSupport::JournalLayer::Journal>();
    auto* world = new TestSupport::JournalLayer("world", journal);
    app.PushOverlay(new MenuLayer());
    auto* hud = new HudLayer();
    app.PushOverlay(hud);
    app.PushLayer(world);
    auto probe = new GameTests::PixelProbe(W, H);
    app.PushOverlay(probe);
    app.RunFrame();

    // Won by the last monster, then lost to a blow in the same frame: the HUD
    // raises the second end itself.
    TestSupport::LogCapture log;
    for (int i = 0; i < HudLayer::MonsterCount; ++i) {
        MonsterDiedEvent died;
        app.OnEvent(died);
    }
    CharacterHealthEvent blow(-5.0f);
    app.OnEvent(blow);
    const auto ends = std::count(journal->begin(), journal->end(), "world:Game");
    EXPECT_EQ(ends, 3) << "two ends and the blow reached the world layer";
    // Each outcome the menu shows is told once, the last one last.
    EXPECT_EQ(log.Count("End of the game: victory"), 1) << log.Text();
    EXPECT_EQ(log.Count("End of the game: defeat"), 1) << log.Text();
    EXPECT_GT(log.Text().find("End of the game: defeat"), log.Text().find("End of the game: victory"));

    app.RunFrame();
    EXPECT_EQ(std::count(journal->begin(), journal->end(), "world:Detach"), 1);
    EXPECT_EQ(LayerNames(app), (std::vector<std::string>{"Menu", "PixelProbe"}));
    EXPECT_EQ(CountDifferent(probe->Pixels(), CentredPictures(W, H, {"assets/textures/Defeat.png"}, {0, 0, 0})), 0);
    app.RunFrame();
    EXPECT_EQ(std::count(journal->begin(), journal->end(), "world:Detach"), 1);
}

namespace {

// Strikes the hero down in its first fixed step as two monsters next to him
// do: two blows, the second to a hero already at 0, raised from inside the
// world layer's scene update.
class DeathBlow : public ScriptableEntity {
public:
    using ScriptableEntity::ScriptableEntity;
    void OnUpdate(float) override
    {
        if (Struck)
            return;
        Struck = true;
        for (float health : {0.0f, -20.0f}) {
            CharacterHealthEvent blow(health);
            Application::Get().OnEvent(blow);
        }
    }
    static inline bool Struck = false;
};

} // namespace

TEST(GameEnd, TwoBlowsInOneSceneUpdateEndTheGameOnceAndTheSceneIsNotDrawnAgain)
{
    TestApplication app;
    PushGameLayers(app);
    auto probe = new GameTests::PixelProbe(W, H);
    app.PushOverlay(probe);
    auto* world = FindLayer<ExampleLayer>(app);
    auto* menu = FindLayer<MenuLayer>(app);
    ASSERT_TRUE(world && menu);
    world->GetScene()->CreateEntity("Monster").AddNativeScript<DeathBlow>();

    TestSupport::LogCapture log;
    for (int frame = 0; frame < 20 && !DeathBlow::Struck; ++frame)
        app.RunFrame();
    ASSERT_TRUE(DeathBlow::Struck) << "no fixed step ran";
    EXPECT_EQ(menu->GetEndScreen(), MenuLayer::EndScreen::Defeat);
    EXPECT_EQ(log.Count("End of the game: defeat"), 1) << "one end of the game, one line:\n" << log.Text();
    EXPECT_TRUE(app.IsQueuedForRemoval(world));

    // That frame drew no scene: below the HUD's sprites (which go with the
    // next frame) the defeat picture shows over the clear colour already.
    const auto expected = CentredPictures(W, H, {"assets/textures/Defeat.png"}, {0, 77, 128});
    const size_t below = static_cast<size_t>(W) * 20;
    EXPECT_EQ(CountDifferent({probe->Pixels().begin(), probe->Pixels().begin() + below},
                             {expected.begin(), expected.begin() + below}),
              0);

    app.RunFrame();
    EXPECT_EQ(LayerNames(app), (std::vector<std::string>{"Menu", "PixelProbe"}));
    EXPECT_EQ(CountDifferent(probe->Pixels(), expected), 0);
}
