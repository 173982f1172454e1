// The small scripts of scene objects: pick-ups, flickering lights and
// footsteps, in a real scene with the loopback sound device.
#include <gtest/gtest.h>

#include "Engine/scene/Components.h"
#include "GameWorld.h"
#include "components/GameComponents.h"
#include "scripts/ItemScript.h"
#include "scripts/PointLightFlickerScript.h"
#include "scripts/ScriptBinding.h"
#include "scripts/WalkingSoundScript.h"
#include "support/LogCapture.h"

using namespace Engine;
using namespace Engine::Component;
using GameTest::GameWorldTest;

namespace {

class ItemScriptTest : public GameWorldTest {};
class PointLightFlickerScriptTest : public GameWorldTest {};
class WalkingSoundScriptTest : public GameWorldTest {};

} // namespace

TEST_F(ItemScriptTest, AnItemIsPickedUpFromCloseAboveAndGivesWhatItMarks)
{
    struct Row {
        glm::vec3 Hero;
        bool Health, Mana, PickedUp;
    };
    const Row rows[] = {
        {{0.0f, 1.8f, 0.0f}, true, false, true},   {{1.8f, 0.0f, 0.0f}, true, false, false},
        {{0.0f, 1.95f, 0.0f}, true, false, false}, {{0.0f, -1.0f, 0.0f}, false, true, false},
        {{0.3f, 1.0f, 0.3f}, false, true, true},   {{0.0f, 1.0f, 0.0f}, true, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.Hero.x << " " << row.Hero.y << " " << row.Health << row.Mana);
        m_Scene = std::make_shared<Scene>();
        Entity hero = m_Scene->CreateEntity("Hero");
        hero.GetComponent<Core::TransformComponent>().Translation = row.Hero + glm::vec3(5.0f, 0.0f, 5.0f);
        hero.AddComponent<HeroComponent>(50.0f, 50.0f, 0.0f);
        Entity item = m_Scene->CreateEntity("Item");
        item.GetComponent<Core::TransformComponent>().Translation = {5.0f, 0.0f, 5.0f};
        TestSupport::LogCapture log;
        if (row.Health) {
            item.AddComponent<HealthItemComponent>();
            BindScript<ItemScript>(item, "HealthItemComponent");
        }
        if (row.Mana) {
            item.AddComponent<ManaItemComponent>();
            BindScript<ItemScript>(item, "ManaItemComponent");
        }
        // One script serves both markers, without a word.
        EXPECT_EQ(log.Count("already has a script"), 0);
        Step(2);
        EXPECT_EQ(item.IsValid(), !row.PickedUp);
        const auto& resources = hero.GetComponent<HeroComponent>();
        EXPECT_EQ(resources.Hitpoints, row.PickedUp && row.Health ? 80.0f : 50.0f);
        EXPECT_EQ(resources.Mana, row.PickedUp && row.Mana ? 80.0f : 50.0f);
    }
}

TEST_F(PointLightFlickerScriptTest, AFlickerWithoutAPointLightDoesNothing)
{
    Entity torch = m_Scene->CreateEntity("Torch");
    torch.AddComponent<PointLightFlickerComponent>();
    BindScript<PointLightFlickerScript>(torch, "PointLightFlickerComponent");
    Step(5);
    const auto& flicker = torch.GetComponent<PointLightFlickerComponent>();
    EXPECT_EQ(flicker.TimeLeft, 0.0f);
    EXPECT_EQ(flicker.IntensityDelta, glm::vec3(0.0f));
}

TEST_F(PointLightFlickerScriptTest, AFlickerPeriodShorterThanAStepRampsOnlyToItsTarget)
{
    Entity torch = m_Scene->CreateEntity("Torch");
    torch.AddComponent<Renderer::PointLightComponent>();
    // No variation: every period lasts 0.005 s and ramps to twice the colour.
    torch.AddComponent<PointLightFlickerComponent>(glm::vec3(0.5f, 0.25f, 0.0f), 0.005f, 0.0f, 2.0f, 0.0f);
    BindScript<PointLightFlickerScript>(torch, "PointLightFlickerComponent");
    const auto& light = torch.GetComponent<Renderer::PointLightComponent>();
    Step();
    EXPECT_EQ(light.Color, glm::vec3(0.5f, 0.25f, 0.0f));
    EXPECT_FLOAT_EQ(torch.GetComponent<PointLightFlickerComponent>().TimeLeft, 0.005f);
    Step();
    EXPECT_NEAR(light.Color.x, 1.0f, 1e-5f);
    EXPECT_NEAR(light.Color.y, 0.5f, 1e-5f);
    EXPECT_LE(torch.GetComponent<PointLightFlickerComponent>().TimeLeft, 0.0f);
    Step(); // a new period, from the base colour
    EXPECT_EQ(light.Color, glm::vec3(0.5f, 0.25f, 0.0f));
}

TEST_F(WalkingSoundScriptTest, FootstepsFollowTheControllersState)
{
    Entity walker = m_Scene->CreateEntity("Walker");
    walker.GetComponent<Core::TransformComponent>().Translation = {0.0f, 5.0f, 0.0f};
    walker.AddComponent<Component::Physics::CharacterControllerComponent>();
    walker.AddComponent<WalkingSoundComponent>(std::string("Footsteps"));
    auto* script = BindScript<WalkingSoundScript>(walker, "WalkingSoundComponent");
    ASSERT_NE(script, nullptr);
    ASSERT_TRUE(script->GetSoundHandle());
    EXPECT_LT(Loudness(0.2f), 1e-4f); // started silently

    struct Row {
        bool Moving, Jumping, Running, Crouching;
        const char* Name;
    };
    const Row rows[] = {{false, false, false, false, "standing"}, {true, true, false, false, "jumping"},
                        {true, false, false, true, "crouching"},  {true, false, false, false, "walking"},
                        {true, false, true, false, "running"},    {true, false, true, true, "running crouched"}};
    float levels[6];
    for (int i = 0; i < 6; ++i) {
        const Row& row = rows[i];
        // The script runs before the controller system of the same step.
        auto& controller = walker.GetComponent<Component::Physics::CharacterControllerComponent>();
        controller.Moving = row.Moving;
        controller.Jumping = row.Jumping;
        controller.Running = row.Running;
        controller.Crouching = row.Crouching;
        Step();
        Loudness(0.05f);
        levels[i] = Loudness(0.5f);
        SCOPED_TRACE(row.Name);
    }
    EXPECT_LT(levels[0], 1e-4f);
    EXPECT_LT(levels[1], 1e-4f);
    EXPECT_GT(levels[2], 1e-4f);
    EXPECT_GT(levels[3], levels[2]);
    EXPECT_GT(levels[4], levels[3]);
    EXPECT_NEAR(levels[5], levels[4], levels[4] * 0.5f);
}
