// The HUD overlay on a real application: where its sprites go, how the bars
// and the monster row follow the game's events, and how it ends the game.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/core/KeyCodes.h"
#include "Engine/core/events/KeyEvents.h"
#include "Engine/core/events/WindowEvents.h"
#include "Engine/renderer/opengl/GlTexture2D.h"
#include "Engine/scene/Transform.h"
#include "Engine/scene/components/CoreComponents.h"
#include "Engine/scene/components/Renderer2DComponents.h"
#include "GameEvents.h"
#include "overlays/HudLayer.h"
#include "OverlayPixels.h"
#include "support/TestApplication.h"

using namespace Engine;
using Engine::Component::Core::TagComponent;
using Engine::Component::Core::TransformComponent;
using Engine::Component::Renderer2D::SpriteRendererTextureComponent;
using TestSupport::TestApplication;

namespace {

// The HUD on top of a stand-in world layer that writes down every end of the
// game and every event the HUD lets through.
class HudTest : public ::testing::Test {
protected:
    // The world layer goes in first and the HUD above it, so an event meets the HUD first and
    // reaches the journal only if the HUD lets it through. The journal is emptied last, so a test
    // starts with no entries from the setup.
    void SetUp() override
    {
        app = std::make_unique<TestApplication>();
        auto world = new TestSupport::JournalLayer("world", journal);
        world->OnEventHook = [this](Event& event) {
            if (auto* end = AsGameEvent<GameEndEvent>(event, GameEventType::GameEnd))
                ends.push_back(end->IsWon());
        };
        app->PushLayer(world);
        hud = new HudLayer();
        app->PushOverlay(hud);
        journal->clear();
    }

    // Members are destroyed in reverse order of declaration, which would take the application
    // after the list of ends. Resetting it here keeps that list alive for the hook as long as the
    // world layer exists.
    void TearDown() override { app.reset(); }

    const TransformComponent& Transform(Entity entity) { return entity.GetComponent<TransformComponent>(); }
    // An icon's own translation is relative to the row, so its place in the window has to be
    // worked out through the parent.
    glm::vec3 WorldPosition(Entity entity) { return GetWorldPosition(hud->GetRegistry(), entity.GetEntityId()); }

    // Whether the event went on down to the world layer.
    bool PassedOn() const { return !journal->empty(); }

    std::unique_ptr<TestApplication> app;
    std::shared_ptr<TestSupport::JournalLayer::Journal> journal = std::make_shared<TestSupport::JournalLayer::Journal>();
    std::vector<bool> ends;
    HudLayer* hud = nullptr;
};

} // namespace

// Positions are measured in pixels from the window's middle, so a resize has to move whatever
// hangs on an edge or corner. The same sprites are checked at 64 x 64 and again at 1920 x 1080.
TEST_F(HudTest, MakesItsSpritesForTheWindowAndMovesThemOnAResize)
{
    EXPECT_EQ(hud->GetName(), "HUD");
    EXPECT_TRUE(hud->IsVisible());
    // Crosshair, two bars of three entities each, the row and six icons.
    EXPECT_EQ(hud->GetRegistry().Alive(), 14u);
    EXPECT_EQ(hud->GetMonsterDisplay().IconCount(), 6u);
    // The x axis spans 2 units of clip space over the window's width, so one world unit is one
    // pixel: 2 / 64 = 0.03125.
    EXPECT_FLOAT_EQ(hud->GetCamera().Projection[0][0], 2.0f / TestApplication::Width);
    // A 64 x 64 window: the bar's top-left corner is 5 pixels in from the window's.
    EXPECT_EQ(Transform(hud->GetHealthBar().GetBar()).Translation, glm::vec3(150 - 32 + 5, 32 - 7.5f - 5, 0));

    WindowResizeEvent resize(1920, 1080);
    app->OnEvent(resize);
    EXPECT_FALSE(resize.Handled);
    EXPECT_TRUE(PassedOn());

    // A bar is placed by its centre, half of 300 x 15 from its corner: x is -960 + 5 + 150 = -805
    // and y is 540 - 5 - 7.5 = 527.5. The mana bar starts 20 below the top, giving 512.5.
    EXPECT_EQ(Transform(hud->GetHealthBar().GetBar()).Translation, glm::vec3(-805.0f, 527.5f, 0.0f));
    EXPECT_EQ(Transform(hud->GetManaBar().GetBar()).Translation, glm::vec3(-805.0f, 512.5f, 0.0f));
    EXPECT_EQ(Transform(hud->GetMonsterDisplay().GetRow()).Translation, glm::vec3(940.0f, 520.0f, 0.0f));
    const RenderCamera& camera = hud->GetCamera();
    EXPECT_FLOAT_EQ(camera.Projection[0][0], 2.0f / 1920.0f);
    EXPECT_FLOAT_EQ(camera.Projection[1][1], 2.0f / 1080.0f);
    EXPECT_FLOAT_EQ(camera.Projection[2][2], 0.1f);
    EXPECT_EQ(camera.Transform, glm::mat4(1.0f));

    // The icons run leftward from the window's top-right corner, 5 pixels apart.
    const auto& icons = hud->GetMonsterDisplay().GetIcons();
    for (size_t i = 0; i < icons.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(icons[i].GetComponent<TagComponent>().Tag, "MonsterIcon");
        // Each step is an icon's 30 pixels plus the gap of 5, so the sixth icon stands at 940 -
        // 175 = 765.
        EXPECT_EQ(WorldPosition(icons[i]), glm::vec3(940.0f - 35.0f * static_cast<float>(i), 520.0f, 0.0f));
        EXPECT_EQ(Transform(icons[i]).Scale, glm::vec3(30, 30, 1));
        EXPECT_TRUE(icons[i].GetComponent<SpriteRendererTextureComponent>().Texture);
    }
}

// A fill is 3 pixels long per point and its left edge stays at -150, so its centre is (length -
// 300) / 2. A value of 0.5 gives length 1.5 and centre -149.25. Values above 100 run past the
// background, while those below 0 are drawn as 0.
TEST_F(HudTest, TheBarsFollowTheValuesAndOnlyAnEmptyHealthBarEndsTheGame)
{
    const struct {
        float value;
        float length;
        float centre; // relative to the bar's centre
    } rows[] = {
        {100.0f, 300.0f, 0.0f}, {0.5f, 1.5f, -149.25f}, {150.0f, 450.0f, 75.0f}, {0.0f, 0.0f, -150.0f},
        {-20.0f, 0.0f, -150.0f},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.value);
        // Cleared for each row, so the two rows at or below zero each have to report a loss of
        // their own.
        ends.clear();
        CharacterManaEvent mana(row.value);
        app->OnEvent(mana);
        EXPECT_FALSE(mana.Handled);
        const TransformComponent& manaFill = Transform(hud->GetManaBar().GetFill());
        EXPECT_FLOAT_EQ(manaFill.Scale.x, row.length);
        EXPECT_FLOAT_EQ(manaFill.Scale.y, 15.0f);
        EXPECT_FLOAT_EQ(manaFill.Translation.x, row.centre);
        EXPECT_FLOAT_EQ(manaFill.Translation.z, -0.1f);
        // Checked before the health event is sent, while the mana value is the only one that could
        // have ended the game.
        EXPECT_TRUE(ends.empty()) << "an empty mana bar ends nothing";

        CharacterHealthEvent health(row.value);
        app->OnEvent(health);
        EXPECT_FALSE(health.Handled);
        const TransformComponent& healthFill = Transform(hud->GetHealthBar().GetFill());
        EXPECT_FLOAT_EQ(healthFill.Scale.x, row.length);
        EXPECT_FLOAT_EQ(healthFill.Translation.x, row.centre);
        if (row.value <= 0.0f)
            EXPECT_EQ(ends, std::vector<bool>{false}) << "lost, once";
        else
            EXPECT_TRUE(ends.empty());
    }
    // The HUD is only queued, not yet taken out. That is why the row with -20 still reached it
    // after the row with 0 had ended the game.
    EXPECT_TRUE(app->IsQueuedForRemoval(hud)) << "the end of the game takes the HUD away";
}

// The seventh death goes one past the last icon: it is still handled, but removes nothing and wins
// nothing again.
TEST_F(HudTest, EachDeathTakesTheNewestIconAndTheSixthWinsTheGame)
{
    // A copy, so that the handle of an icon the HUD has dropped can still be asked whether it is
    // valid.
    std::vector<Entity> icons = hud->GetMonsterDisplay().GetIcons();
    ASSERT_EQ(icons.size(), 6u);
    for (int death = 1; death <= 7; ++death) {
        SCOPED_TRACE(death);
        journal->clear();
        MonsterDiedEvent died;
        app->OnEvent(died);
        EXPECT_TRUE(died.Handled);
        // The world layer sees only the end of the game raised inside the death.
        EXPECT_EQ(*journal, death == 6 ? std::vector<std::string>{"world:Game"} : std::vector<std::string>{});
        // The list is not cleared between deaths, so a single true after the seventh shows that
        // the win was raised once.
        EXPECT_EQ(ends, death >= 6 ? std::vector<bool>{true} : std::vector<bool>{});

        // Subtracted as signed numbers and cut at 0 before the cast; 6 - 7 would otherwise turn
        // into a huge unsigned count.
        const size_t left = static_cast<size_t>(std::max(0, 6 - death));
        EXPECT_EQ(hud->GetMonsterDisplay().IconCount(), left);
        if (death <= 6) {
            EXPECT_FALSE(icons.back().IsValid()) << "the leftmost icon went, with its components";
            icons.pop_back();
        }
        for (const Entity& icon : icons)
            EXPECT_TRUE(icon.IsValid());
        EXPECT_EQ(hud->GetMonsterDisplay().GetIcons(), icons);
    }
    // The 14 entities from the start less the six icons: the crosshair, both bars and the now
    // empty row.
    EXPECT_EQ(hud->GetRegistry().Alive(), 8u);
}

TEST_F(HudTest, F2HidesTheDrawingButTheBarsAndIconsKeepFollowingTheEvents)
{
    // Pushed after the HUD, so it sits above it and reads a frame in which the HUD has already
    // drawn.
    auto probe = new GameTests::PixelProbe(TestApplication::Width, TestApplication::Height);
    app->PushOverlay(probe);
    // The health bar's row is 44 to 59 from the bottom and starts at x 5; the
    // first monster icon covers x 29 to 59 of it.
    auto barPixel = [&] {
        app->RunFrame();
        // x 25 lies in the gap between the first icon and the second, which covers x -6 to 24, so
        // no icon tints the sample.
        return probe->At(25, 51);
    };
    auto isRed = [](GameTests::Rgb c) { return c.R > 150 && c.G < 40 && c.B < 40; };
    // The background is 0.6 grey at 0.6 opacity, which over black gives 0.36 x 255, about 92.
    auto isGrey = [](GameTests::Rgb c) { return c.R > 70 && c.R < 110 && c.G == c.R && c.B == c.R; };

    const GameTests::Rgb full = barPixel();
    EXPECT_TRUE(isRed(full)) << full.R << " " << full.G << " " << full.B;

    KeyPressedEvent f2(Key::F2, false);
    app->OnEvent(f2);
    EXPECT_FALSE(f2.Handled);
    EXPECT_FALSE(hud->IsVisible());
    const GameTests::Rgb hidden = barPixel();
    EXPECT_EQ(hidden.R + hidden.G + hidden.B, 0) << "nothing drawn";

    // Health 5 makes the fill 15 pixels long, from x 5 to 20. The sample at 25 then falls on bare
    // background and the one at 10 on the fill. Five deaths leave only the first icon, so the
    // second no longer covers x 10.
    CharacterHealthEvent health(5.0f);
    app->OnEvent(health);
    for (int i = 0; i < 5; ++i) {
        MonsterDiedEvent died;
        app->OnEvent(died);
    }
    EXPECT_FLOAT_EQ(Transform(hud->GetHealthBar().GetFill()).Scale.x, 15.0f);
    EXPECT_EQ(hud->GetMonsterDisplay().IconCount(), 1u);

    // A held key repeats the toggle.
    KeyPressedEvent repeat(Key::F2, true);
    app->OnEvent(repeat);
    EXPECT_TRUE(hud->IsVisible());
    const GameTests::Rgb past = barPixel();
    EXPECT_TRUE(isGrey(past)) << past.R << " " << past.G << " " << past.B;
    // Read from the frame that barPixel has just run; no new one is needed.
    EXPECT_TRUE(isRed(probe->At(10, 51)));

    app->OnEvent(f2);
    EXPECT_FALSE(hud->IsVisible());
    EXPECT_TRUE(ends.empty());
    // The sixth death, counting the five sent while the HUD was hidden the first time.
    MonsterDiedEvent last;
    app->OnEvent(last);
    EXPECT_EQ(ends, std::vector<bool>{true}) << "the hidden HUD still decides the end";
}

namespace {

// Returns the first entity with the tag, or an empty one if there is none, so callers check
// IsValid. Entities without a tag are skipped.
Entity Tagged(Registry& registry, const std::string& tag)
{
    for (EntityId id : registry.Entities()) {
        const auto* name = registry.TryGet<TagComponent>(id);
        if (name && name->Tag == tag)
            return {id, &registry};
    }
    return {};
}

} // namespace

// Translations are the sprites' own, relative to the parent, so a background sits at 0 whatever
// the window's size. The bar and row entities only carry a position: they have no colour, no
// texture and a scale of 1.
TEST_F(HudTest, EverySpriteHasItsParentPlaceSizeAndColourOnASmallWindow)
{
    using Engine::Component::Core::ParentComponent;
    using Engine::Component::Renderer2D::SpriteRendererComponent;
    // On the 64 x 64 window: the bars' top-left corners 5 pixels in from the
    // window's (the mana bar's 20 below its top), the first icon's top-right
    // corner 5 pixels in from the window's.
    const struct {
        const char* Tag;
        const char* Parent; // "" for none
        glm::vec3 Translation;
        glm::vec3 Scale;
        std::optional<glm::vec4> Colour;
        const char* Texture; // "" for none
    } rows[] = {
        {"Crosshair", "", {0, 0, 0}, {20, 20, 1}, glm::vec4(1, 1, 1, 0.4f), "Crosshair"},
        {"HealthBar", "", {150 - 32 + 5, 32 - 7.5f - 5, 0}, {1, 1, 1}, std::nullopt, ""},
        {"HealthBar_background", "HealthBar", {0, 0, 0}, {300, 15, 1}, glm::vec4(0.6f, 0.6f, 0.6f, 0.6f), ""},
        {"HealthBar_health", "HealthBar", {0, 0, -0.1f}, {300, 15, 1}, glm::vec4(0.8f, 0, 0, 0.9f), ""},
        {"ManaBar", "", {150 - 32 + 5, 32 - 7.5f - 20, 0}, {1, 1, 1}, std::nullopt, ""},
        {"ManaBar_background", "ManaBar", {0, 0, 0}, {300, 15, 1}, glm::vec4(0.6f, 0.6f, 0.6f, 0.6f), ""},
        {"ManaBar_mana", "ManaBar", {0, 0, -0.1f}, {300, 15, 1}, glm::vec4(0, 0, 0.8f, 0.9f), ""},
        {"MonsterDisplay", "", {32 - 5 - 15, 32 - 5 - 15, 0}, {1, 1, 1}, std::nullopt, ""},
    };
    Registry& registry = hud->GetRegistry();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Tag);
        const Entity sprite = Tagged(registry, row.Tag);
        ASSERT_TRUE(sprite.IsValid());
        const auto* parent = sprite.TryGetComponent<ParentComponent>();
        // Tests the first character, which is the terminator for "", so rows without a parent take
        // the other branch.
        if (*row.Parent) {
            ASSERT_NE(parent, nullptr);
            EXPECT_EQ(parent->Parent, Tagged(registry, row.Parent).GetEntityId());
        } else {
            EXPECT_EQ(parent, nullptr);
        }
        EXPECT_EQ(Transform(sprite).Translation, row.Translation);
        EXPECT_EQ(Transform(sprite).Scale, row.Scale);
        const auto* colour = sprite.TryGetComponent<SpriteRendererComponent>();
        // Has to stop the test on a mismatch: past this point a colour component implies that the
        // row has a colour to compare with.
        ASSERT_EQ(colour != nullptr, row.Colour.has_value());
        if (colour) {
            EXPECT_EQ(colour->Color, *row.Colour);
        }
        const auto* texture = sprite.TryGetComponent<SpriteRendererTextureComponent>();
        // A missing component and a component with no texture set both count as no texture.
        ASSERT_EQ(texture && texture->Texture, *row.Texture != '\0');
        if (*row.Texture) {
            EXPECT_EQ(texture->Texture->GetName(), row.Texture);
        }
    }
    // The icons all share one tag, for which Tagged would find just the first, so they are taken
    // from the display's own list.
    for (const Entity& icon : hud->GetMonsterDisplay().GetIcons()) {
        EXPECT_EQ(icon.GetComponent<SpriteRendererComponent>().Color, glm::vec4(1, 1, 1, 0.9f));
        EXPECT_EQ(icon.GetComponent<SpriteRendererTextureComponent>().Texture->GetName(), "monsterIcon");
        EXPECT_EQ(icon.GetComponent<ParentComponent>().Parent, hud->GetMonsterDisplay().GetRow().GetEntityId());
    }
}

TEST_F(HudTest, TheCrosshairIsItsPictureTwentyPixelsSquareInTheMiddleAtFortyPercent)
{
    // The crosshair alone: the bars and the row cross the window's middle.
    Registry& registry = hud->GetRegistry();
    // The ids are gathered first and destroyed afterwards, so the registry does not change while
    // it is being walked.
    std::vector<EntityId> others;
    for (EntityId id : registry.Entities())
        if (registry.Get<TagComponent>(id).Tag != "Crosshair")
            others.push_back(id);
    for (EntityId id : others)
        Entity(id, &registry).Destroy();
    ASSERT_EQ(registry.Alive(), 1u);

    auto probe = new GameTests::PixelProbe(TestApplication::Width, TestApplication::Height);
    app->PushOverlay(probe);
    app->RunFrame();
    // The picture is 20 x 20 texels: one texel to a pixel, centred.
    const auto expected = GameTests::CentredPictures(TestApplication::Width, TestApplication::Height,
                                                     {"assets/textures/crosshair.png"}, {0, 0, 0}, 0.4f);
    // Not one pixel may differ, so the crosshair's place, size and opacity are all checked at
    // once, as is the black around it.
    EXPECT_EQ(GameTests::CountDifferent(probe->Pixels(), expected), 0);
    // Guards the comparison above: if the expected image were itself almost blank, a HUD that drew
    // nothing would match it.
    EXPECT_GT(GameTests::CountDifferent(expected, GameTests::CentredPictures(TestApplication::Width,
                                                                             TestApplication::Height, {}, {0, 0, 0})),
              20)
        << "the picture shows";
}
