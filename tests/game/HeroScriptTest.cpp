// The hero's hands against a real scene: mana accounting of casts, charges,
// cancels and discards in 32-bit floats, the support drain, regeneration and
// the reports, and which entities each spell change leaves.
#include <algorithm>
#include <optional>

#include <gtest/gtest.h>

#include "Engine/core/KeyCodes.h"
#include "Engine/scene/Components.h"
#include "GameWorld.h"
#include "components/GameComponents.h"
#include "scripts/HeroScript.h"
#include "spells/SpellTable.h"

using namespace Engine;
using namespace Engine::Component;
using GameTest::GameWorldTest;

namespace {

struct ChargeRow {
    const char* What;
    bool Lightning;
    int Steps;
    std::optional<float> ChargeTime; // in place of the spell's, set on the new ball
    float Mana, LockedMana;          // before the cast
    bool HealChosen;                 // a support ball in the other hand, not used
    bool Shot;
};

class HeroScriptTest : public GameWorldTest {};

} // namespace

TEST_F(HeroScriptTest, ReleasingBeforeFullChargeRefundsAndAFullBallIsShot)
{
    const float step = 1.0f / 60.0f;
    const ChargeRow rows[] = {
        {"Fire, half charged", false, 15, {}, 50.0f, 0.0f, false, false},
        {"Fire, a step short", false, 29, {}, 50.0f, 0.0f, false, false},
        {"Fire, full", false, 30, {}, 50.0f, 0.0f, false, true},
        {"Lightning, a step short", true, 48, {}, 50.0f, 0.0f, false, false},
        {"Lightning, full", true, 49, {}, 50.0f, 0.0f, false, true},
        // Away from rest: mana spent, some already locked, the other hand busy.
        {"Fire, half charged, beside a lock and a heal ball", false, 15, {}, 30.0f, 5.0f, true, false},
        {"Lightning, full, beside a lock and a heal ball", true, 49, {}, 40.0f, 5.0f, true, true},
        // A charge time of one step fills the ball to exactly 1, which is not above 1.
        {"a charge of exactly 1 is cancelled", false, 1, step, 50.0f, 0.0f, false, false},
    };
    for (const ChargeRow& row : rows) {
        SCOPED_TRACE(row.What);
        Entity hero = MakeHero();
        HeroScript& script = ScriptOf(hero);
        if (row.Lightning)
            Scroll(1.0f);
        if (row.HealChosen)
            PressKey(Key::Q);
        ASSERT_EQ(script.GetAttackType(), row.Lightning ? SpellType::Lightning : SpellType::Fire);
        auto& resources = hero.GetComponent<HeroComponent>();
        resources.Hitpoints = 70.0f;
        resources.Mana = row.Mana;
        resources.LockedMana = row.LockedMana;
        const float cost = row.Lightning ? 18.0f : 12.0f;

        PressButton(MouseButton::Left);
        Entity ball = script.GetAttackBall();
        ASSERT_TRUE(ball.IsValid());
        EXPECT_EQ(resources.LockedMana, row.LockedMana + cost);
        if (row.ChargeTime)
            ball.GetComponent<MagicBallComponent>().ChargeTime = *row.ChargeTime;
        Step(row.Steps);
        const float charge = ball.GetComponent<MagicBallComponent>().Charge;
        EXPECT_EQ(charge > 1.0f, row.Shot) << charge;
        ReleaseButton(MouseButton::Left);

        EXPECT_FALSE(script.GetAttackBall());
        EXPECT_EQ(resources.Hitpoints, 70.0f);
        if (row.Shot) {
            ASSERT_TRUE(ball.IsValid());
            EXPECT_FALSE(ball.HasComponent<Core::ParentComponent>());
            EXPECT_TRUE(ball.HasComponent<Component::Physics::RigidDynamicComponent>());
            EXPECT_TRUE(ball.GetComponent<Core::NativeScriptComponent>().Enabled);
            // A full charge spends the whole cost, and the last step's overshoot.
            EXPECT_NEAR(resources.Mana, row.Mana - charge * cost, 1e-3f);
            // The overshoot comes out of the lock too; that step's upkeep keeps it at 0 or above.
            EXPECT_NEAR(resources.LockedMana, std::max(row.LockedMana + cost - charge * cost, 0.0f), 1e-3f);
            ball.Destroy();
        } else {
            EXPECT_FALSE(ball.IsValid());
            // Back to the values before the cast, within the steps' float rounding.
            EXPECT_NEAR(resources.Mana, row.Mana, 1e-4f);
            EXPECT_NEAR(resources.LockedMana, row.LockedMana, 1e-5f);
        }
        hero.Destroy();
    }
}

TEST_F(HeroScriptTest, ACastWithTooLittleManaMakesNothingAndChargesNothing)
{
    Entity hero = MakeHero();
    auto& resources = hero.GetComponent<HeroComponent>();
    resources.Mana = 11.0f;
    PressButton(MouseButton::Left);
    EXPECT_FALSE(ScriptOf(hero).GetAttackBall());
    EXPECT_EQ(resources.LockedMana, 0.0f);
    Step();
    // Nothing is charged, so mana regenerates; the press is not remembered.
    EXPECT_FLOAT_EQ(resources.Mana, 11.0f + 5.0f / 60.0f);
    Step(30);
    EXPECT_FALSE(ScriptOf(hero).GetAttackBall());
}

TEST_F(HeroScriptTest, ASpellChangeWhileChargingRefundsLikeARelease)
{
    Entity hero = MakeHero();
    HeroScript& script = ScriptOf(hero);
    auto& resources = hero.GetComponent<HeroComponent>();
    resources.Mana = 50.0f;
    PressButton(MouseButton::Left);
    Entity ball = script.GetAttackBall();
    Step(10);
    EXPECT_LT(resources.Mana, 50.0f);
    Scroll(1.0f); // Fire to Lightning, discarding the ball
    EXPECT_FALSE(ball.IsValid());
    EXPECT_NEAR(resources.Mana, 50.0f, 1e-4f);
    EXPECT_NEAR(resources.LockedMana, 0.0f, 1e-5f);
    EXPECT_EQ(script.GetAttackType(), SpellType::Lightning);
}

TEST_F(HeroScriptTest, ABallDestroyedElsewhereLeavesNoManaLocked)
{
    Entity hero = MakeHero();
    HeroScript& script = ScriptOf(hero);
    auto& resources = hero.GetComponent<HeroComponent>();
    PressButton(MouseButton::Left);
    Step(5);
    Entity ball = script.GetAttackBall();
    ball.Destroy(); // as the editor may
    Step();
    EXPECT_FALSE(script.GetAttackBall());
    EXPECT_EQ(resources.LockedMana, 0.0f);
    ReleaseButton(MouseButton::Left);
    // The hand effect gone as well: the next spell change still works.
    Entity effect = script.GetHandParticles();
    effect.Destroy();
    Scroll(1.0f);
    EXPECT_TRUE(script.GetHandParticles().IsValid());
    // And a support ball destroyed behind the script's back is not touched.
    PressKey(Key::E);
    Entity support = script.GetSupportBall();
    support.Destroy();
    PressButton(MouseButton::Right);
    Step();
    ReleaseButton(MouseButton::Right);
    PressKey(Key::E);
    EXPECT_EQ(script.GetSupportMode(), SpellType::Heal);
    EXPECT_TRUE(script.GetSupportBall().IsValid());
}

TEST_F(HeroScriptTest, RegenerationHealingAndTheHealDrainsLimit)
{
    Entity hero = MakeHero();
    auto& resources = hero.GetComponent<HeroComponent>();
    resources.Mana = 50.0f;
    Step();
    EXPECT_FLOAT_EQ(resources.Mana, 50.0f + 5.0f / 60.0f);

    PressKey(Key::Q); // None to Heal
    ASSERT_EQ(ScriptOf(hero).GetSupportMode(), SpellType::Heal);
    resources.Mana = 50.0f;
    resources.Hitpoints = 50.0f;
    m_Input.Press(MouseButton::Right);
    Step();
    const float step = 1.0f / 60.0f;
    EXPECT_FLOAT_EQ(resources.Mana, 50.0f - 10.0f * step);
    EXPECT_FLOAT_EQ(resources.Hitpoints, 50.0f + 5.0f * step);

    // The drain may spend only what is not locked: when a step costs more,
    // nothing is drained and mana regenerates instead.
    resources.Mana = 12.0f;
    resources.LockedMana = 11.9f;
    const float hitpoints = resources.Hitpoints;
    Step();
    EXPECT_FLOAT_EQ(resources.Hitpoints, hitpoints);
    EXPECT_FLOAT_EQ(resources.Mana, 12.0f + 5.0f * step);

    // Above 100 both are cut at the next update, and the cut health reported.
    m_Input.Release(MouseButton::Right);
    resources.Mana = 130.0f;
    resources.Hitpoints = 120.0f;
    m_Raised.clear();
    Step();
    EXPECT_EQ(resources.Mana, 100.0f);
    EXPECT_EQ(resources.Hitpoints, 100.0f);
    ASSERT_EQ(m_Raised.size(), 2u);
    EXPECT_EQ(m_Raised[1].Kind, GameEventType::CharacterHealth);
    EXPECT_EQ(m_Raised[1].Value, 100.0f);
}

TEST_F(HeroScriptTest, HealthIsReportedOnChangeAndManaEveryStep)
{
    Entity hero = MakeHero();
    // The last health reported is the game's, kept from hero to hero: this
    // hero's differs from whatever an earlier one reported.
    hero.GetComponent<HeroComponent>().Hitpoints = HeroScript::GetLastHealth() == 90.0f ? 80.0f : 90.0f;
    Step();
    EXPECT_EQ(CountOf(GameEventType::CharacterHealth), 1);
    EXPECT_EQ(CountOf(GameEventType::CharacterMana), 1);
    Step(2);
    EXPECT_EQ(CountOf(GameEventType::CharacterHealth), 1);
    EXPECT_EQ(CountOf(GameEventType::CharacterMana), 3);
    hero.GetComponent<HeroComponent>().Hitpoints = 70.0f;
    Step();
    EXPECT_EQ(CountOf(GameEventType::CharacterHealth), 2);
    EXPECT_EQ(HeroScript::GetLastHealth(), 70.0f);
    // Without its component the script does nothing at all.
    hero.RemoveComponent<HeroComponent>();
    m_Raised.clear();
    PressButton(MouseButton::Left);
    Step();
    EXPECT_TRUE(m_Raised.empty());
    EXPECT_FALSE(ScriptOf(hero).GetAttackBall());
}

TEST_F(HeroScriptTest, TheWheelAndEAndQCycleTheSpellsAndTheirEntities)
{
    Entity hero = MakeHero();
    HeroScript& script = ScriptOf(hero);
    struct WheelRow {
        float Offset;
        SpellType Expected;
        bool Effect;
        bool Stone;
    };
    const WheelRow wheel[] = {
        {-1.0f, SpellType::None, false, false},     {0.0f, SpellType::Stone, false, true},
        {-1.0f, SpellType::Lightning, true, false}, {-1.0f, SpellType::Fire, true, false},
        {1.0f, SpellType::Lightning, true, false},  {1.0f, SpellType::Stone, false, true},
        {1.0f, SpellType::None, false, false},      {1.0f, SpellType::Fire, true, false},
    };
    EXPECT_TRUE(script.GetHandParticles().IsValid());
    Entity stone;
    for (const WheelRow& row : wheel) {
        SCOPED_TRACE(static_cast<int>(row.Expected));
        Scroll(row.Offset);
        EXPECT_EQ(script.GetAttackType(), row.Expected);
        EXPECT_EQ(script.GetHandParticles().IsValid(), row.Effect);
        EXPECT_EQ(script.GetAttackBall().IsValid(), row.Stone);
        if (row.Stone) {
            EXPECT_TRUE(script.GetAttackBall().HasComponent<StoneComponent>());
        }
        EXPECT_FALSE(stone.IsValid()); // a stone in the hand goes with the spell
        stone = script.GetAttackBall();
    }

    struct KeyRow {
        int Key;
        SpellType Expected;
        const char* Material;
    };
    const KeyRow keys[] = {{Key::E, SpellType::Light, "MagicBall_Light"}, {Key::E, SpellType::Heal, "MagicBall_Heal"},
                           {Key::E, SpellType::None, nullptr},            {Key::Q, SpellType::Heal, "MagicBall_Heal"},
                           {Key::Q, SpellType::Light, "MagicBall_Light"}, {Key::Q, SpellType::None, nullptr}};
    Entity previous;
    for (const KeyRow& row : keys) {
        SCOPED_TRACE(static_cast<int>(row.Expected));
        PressKey(row.Key);
        EXPECT_EQ(script.GetSupportMode(), row.Expected);
        EXPECT_FALSE(previous.IsValid());
        const Entity ball = script.GetSupportBall();
        EXPECT_EQ(ball.IsValid(), row.Material != nullptr);
        if (row.Material) {
            EXPECT_EQ(ball.GetComponent<Renderer::MaterialComponent>().Materials.at(0), row.Material);
        }
        previous = ball;
    }
}
