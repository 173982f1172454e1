// What a spell costs and gives, spell by spell, through the hero's hands in a
// real scene: the attack ball's reservation, its charge step by step up to its
// full-charge form, and the support balls' drain while the right button is held.
#include <gtest/gtest.h>

#include "Engine/core/KeyCodes.h"
#include "Engine/scene/Components.h"
#include "GameWorld.h"
#include "components/GameComponents.h"
#include "scripts/HeroScript.h"

using namespace Engine;
using namespace Engine::Component;
using GameTest::GameWorldTest;

namespace {

constexpr float Step60 = 1.0f / 60.0f;

class HeroScriptChargeTest : public GameWorldTest {};

} // namespace

TEST_F(HeroScriptChargeTest, AnAttackBallReservesItsCostChargesInItsTimeAndGlowsBrighterWhenFull)
{
    struct Row {
        const char* Spell;
        float Scroll; // from the hero's first spell, Fire
        float Cost;
        float ChargeTime;
        int FillSteps; // in 32-bit floats the last step carries the charge past 1
        const char* Material;
        const char* ReadyMaterial;
        glm::vec3 Light, ReadyLight;
    };
    const Row rows[] = {
        {"Fire", 0.0f, 12.0f, 0.5f, 30, "MagicBall_Fire", "MagicBall_Fire_ready", {0.5f, 0.3f, 0.1f},
         {0.75f, 0.45f, 0.15f}},
        {"Lightning", 1.0f, 18.0f, 0.8f, 49, "MagicBall_Lightning", "MagicBall_Lightning_ready", {0.3f, 0.3f, 0.5f},
         {0.45f, 0.45f, 0.75f}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Spell);
        m_Scene = std::make_shared<Scene>();
        Entity hero = MakeHero();
        HeroScript& script = ScriptOf(hero);
        if (row.Scroll != 0.0f)
            Scroll(row.Scroll);
        auto& resources = hero.GetComponent<HeroComponent>();

        // Just short of the cost nothing is cast.
        resources.Mana = row.Cost - 0.01f;
        PressButton(MouseButton::Left);
        EXPECT_FALSE(script.GetAttackBall().IsValid());
        ReleaseButton(MouseButton::Left);

        resources.Mana = 50.0f;
        PressButton(MouseButton::Left);
        Entity ball = script.GetAttackBall();
        ASSERT_TRUE(ball.IsValid());
        EXPECT_EQ(resources.LockedMana, row.Cost);
        EXPECT_EQ(resources.Mana, 50.0f);

        const auto& charge = ball.GetComponent<MagicBallComponent>().Charge;
        const auto& scale = ball.GetComponent<Core::TransformComponent>().Scale;
        const auto& material = ball.GetComponent<Renderer::MaterialComponent>().Materials;
        const auto& light = ball.GetComponent<Renderer::PointLightComponent>().Color;
        for (int k = 1; k < row.FillSteps; ++k) {
            Step();
            const float part = k * Step60 / row.ChargeTime;
            ASSERT_NEAR(charge, part, 1e-5f) << "step " << k;
            ASSERT_NEAR(resources.Mana, 50.0f - part * row.Cost, 1e-4f) << "step " << k;
            ASSERT_NEAR(resources.LockedMana, row.Cost - part * row.Cost, 1e-4f) << "step " << k;
            ASSERT_NEAR(scale.x, part * 0.1f, 1e-6f) << "step " << k;
            ASSERT_EQ(material.at(0), row.Material) << "step " << k;
            ASSERT_EQ(light, row.Light) << "step " << k;
        }
        Step();
        EXPECT_GT(charge, 1.0f);
        EXPECT_NEAR(scale.x, charge * 0.1f, 1e-6f);
        EXPECT_EQ(material.at(0), row.ReadyMaterial);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(light[c], row.ReadyLight[c], 1e-6f);
        EXPECT_NEAR(resources.Mana, 50.0f - charge * row.Cost, 1e-4f);

        // A full ball waits unchanged, and mana regenerates meanwhile.
        const float mana = resources.Mana;
        const float full = charge;
        Step();
        EXPECT_EQ(charge, full);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(light[c], row.ReadyLight[c], 1e-6f) << "brightened once";
        EXPECT_FLOAT_EQ(resources.Mana, mana + 5.0f * Step60);
        ReleaseButton(MouseButton::Left);
    }
}

TEST_F(HeroScriptChargeTest, ASupportBallDrainsItsChargeTimeTimesItsCostAndHealsByItsPowerPerSecond)
{
    struct Row {
        const char* Spell;
        int Key;
        float ManaPerSecond; // negative: drained
        float HitpointsPerSecond;
    };
    const Row rows[] = {
        {"Light", Key::E, 5.0f, 0.0f}, // free while held: mana regenerates
        {"Heal", Key::Q, -10.0f, 5.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Spell);
        m_Scene = std::make_shared<Scene>();
        Entity hero = MakeHero();
        PressKey(row.Key);
        auto& resources = hero.GetComponent<HeroComponent>();
        resources.Mana = 50.0f;
        resources.Hitpoints = 50.0f;
        PressButton(MouseButton::Right);
        EXPECT_EQ(resources.Mana, 50.0f) << "pressing costs nothing";
        const int steps = 30;
        Step(steps);
        EXPECT_NEAR(resources.Mana, 50.0f + row.ManaPerSecond * steps * Step60, 1e-3f);
        EXPECT_NEAR(resources.Hitpoints, 50.0f + row.HitpointsPerSecond * steps * Step60, 1e-3f);
        ReleaseButton(MouseButton::Right);
    }
}
