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
        // Exactly the cost is enough, and only the mana counts, not what is
        // already locked of it.
        resources.Mana = row.Cost;
        resources.LockedMana = 5.0f;
        PressButton(MouseButton::Left);
        EXPECT_TRUE(script.GetAttackBall().IsValid());
        EXPECT_EQ(resources.LockedMana, 5.0f + row.Cost);
        ReleaseButton(MouseButton::Left);
        EXPECT_FALSE(script.GetAttackBall().IsValid());
        EXPECT_EQ(resources.LockedMana, 5.0f);
        resources.LockedMana = 0.0f;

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
        bool FireCharging; // the left button held on a Fire ball too
        int Steps;
        float ManaPerSecond; // negative: drained
        float HitpointsPerSecond;
        float LockedPerSecond;
    };
    const Row rows[] = {
        {"Light", Key::E, false, 30, 5.0f, 0.0f, 0.0f}, // free while held: mana regenerates
        {"Heal", Key::Q, false, 30, -10.0f, 5.0f, 0.0f},
        // Fire charges at 12 mana per half second out of its lock; only the
        // right button decides whether mana regenerates as well.
        {"Light beside a Fire charge", Key::E, true, 15, 5.0f - 24.0f, 0.0f, -24.0f},
        {"Heal beside a Fire charge", Key::Q, true, 15, -10.0f - 24.0f, 5.0f, -24.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Spell);
        m_Scene = std::make_shared<Scene>();
        Entity hero = MakeHero();
        PressKey(row.Key);
        auto& resources = hero.GetComponent<HeroComponent>();
        resources.Mana = 50.0f;
        resources.Hitpoints = 50.0f;
        if (row.FireCharging)
            PressButton(MouseButton::Left);
        const float locked = resources.LockedMana;
        EXPECT_EQ(locked, row.FireCharging ? 12.0f : 0.0f);
        PressButton(MouseButton::Right);
        EXPECT_EQ(resources.Mana, 50.0f) << "pressing costs nothing";
        Step(row.Steps);
        EXPECT_NEAR(resources.Mana, 50.0f + row.ManaPerSecond * row.Steps * Step60, 1e-3f);
        EXPECT_NEAR(resources.Hitpoints, 50.0f + row.HitpointsPerSecond * row.Steps * Step60, 1e-3f);
        EXPECT_NEAR(resources.LockedMana, locked + row.LockedPerSecond * row.Steps * Step60, 1e-3f);
        ReleaseButton(MouseButton::Right);
        if (row.FireCharging)
            ReleaseButton(MouseButton::Left);
    }
}
