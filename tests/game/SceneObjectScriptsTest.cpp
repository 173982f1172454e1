// The small scripts of scene objects beside their rule tables
// (SceneObjectRulesTest.cpp): from where a pick-up is taken, one with both
// markers, and a flicker without a light or with a period shorter than a step,
// in a real scene with the loopback sound device.
#include <gtest/gtest.h>

#include "Engine/scene/Components.h"
#include "GameWorld.h"
#include "components/GameComponents.h"
#include "scripts/ItemScript.h"
#include "scripts/PointLightFlickerScript.h"
#include "scripts/ScriptBinding.h"
#include "support/LogCapture.h"

using namespace Engine;
using namespace Engine::Component;
using GameTest::GameWorldTest;

namespace {

class ItemScriptTest : public GameWorldTest {};
class PointLightFlickerScriptTest : public GameWorldTest {};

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
        // At the edges: the float 1.9 is a little below the reach of 1.9, a
        // thousandth more is beyond it; a thousandth above the item is above it.
        {{0.0f, 1.9f, 0.0f}, true, false, true},   {{0.0f, 1.901f, 0.0f}, true, false, false},
        {{1.0f, 0.001f, 0.0f}, false, true, true},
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
