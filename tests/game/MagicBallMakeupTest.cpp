// What the hero's spells are made of, spell by spell: each ball's mesh,
// material, light, sounds and spell values, the stone, and the attack hand's
// glow, as the hero's own input makes them in a real scene.
#include <algorithm>

#include <gtest/gtest.h>

#include "Engine/core/KeyCodes.h"
#include "Engine/scene/Components.h"
#include "GameWorld.h"
#include "components/GameComponents.h"
#include "scripts/HeroScript.h"
#include "scripts/MagicBallScript.h"

using namespace Engine;
using namespace Engine::Component;
using GameTest::GameWorldTest;

namespace {

// Both places are offsets from the hero, because whatever he holds has him as its parent. They are
// compared exactly below, without a tolerance, so moving a hand means changing these numbers too.
constexpr glm::vec3 RightHand{0.77f, -0.35f, -1.58f};
constexpr glm::vec3 LeftHand{-0.67f, -0.3f, -1.58f};

// The tests look at what is in the hand through the script's getters straight after the input.
// None of them calls Step, so values that grow with time are still those the ball or stone was
// made with.
class MagicBallMakeupTest : public GameWorldTest {
protected:
    // A hero in a scene of its own.
    Entity FreshHero()
    {
        // A new scene leaves no hero, ball or chosen spell from an earlier row. Entities taken
        // from the scene before must not be used past this point.
        m_Scene = std::make_shared<Scene>();
        return MakeHero({3.0f, 1.0f, -2.0f});
    }

    // What every held ball or stone shares: its name, its place in the hand
    // and that scene files never store it.
    static void ExpectHeldBy(Entity held, Entity hero, const glm::vec3& hand)
    {
        // Stones carry this tag as well, so the tag alone does not tell a stone from a ball; the
        // components do.
        EXPECT_EQ(held.GetComponent<Core::TagComponent>().Tag, "MagicBall");
        EXPECT_EQ(held.GetComponent<Core::ParentComponent>().Parent, hero.GetEntityId());
        EXPECT_TRUE(held.HasComponent<Core::Unserializable>());
        EXPECT_EQ(held.GetComponent<Core::TransformComponent>().Translation, hand);
    }
};

} // namespace

TEST_F(MagicBallMakeupTest, EachSpellsBallIsMadeOfItsMeshMaterialLightSoundsAndSpellValues)
{
    // The input that brings the ball into being: a key for the two support spells, the left button
    // for the two attack spells.
    enum class Make { PressE, PressQ, LeftPress, WheelUpAndLeftPress };
    struct Row {
        const char* Spell;
        Make How;
        glm::vec3 Hand;
        // Support balls have their full size of 0.1 at once. Attack balls start at 0.001 and grow
        // as the button is held.
        float Scale;
        const char* Mesh;
        bool Shadow;
        const char* Material;
        // Whether the ball carries a MagicBallScript, which the attack balls do and the support
        // balls do not.
        bool Script;
        // ChargeTime is in seconds: Fire's 0.5 is 30 fixed steps of 1/60 s.
        float Power, ManaCost, ChargeTime;
        // An empty name also means that the ball has no Sound2DComponent at all; CastVolume is
        // then not looked at.
        const char* Cast;
        const char* Use;
        const char* Impact;
        glm::vec3 Light;
        float Constant, Linear, Quadratic;
        float CastVolume; // the cast sound's default volume in the shipped sound library
    };
    const Row rows[] = {
        {"Light", Make::PressE, LeftHand, 0.1f, "Sphere UV", false, "MagicBall_Light", false, 0.0f, 1.0f, 1.0f, "",
         "LightCast", "", {0.85f, 0.7f, 0.4f}, 0.4f, 0.1f, 0.05f, 0.0f},
        {"Heal", Make::PressQ, LeftHand, 0.1f, "Sphere UV", false, "MagicBall_Heal", false, 5.0f, 10.0f, 1.0f, "",
         "Healing", "", {0.7f, 0.57f, 0.2f}, 0.8f, 0.2f, 0.1f, 0.0f},
        {"Fire", Make::LeftPress, RightHand, 0.001f, "Sphere", true, "MagicBall_Fire", true, 12.0f, 12.0f, 0.5f,
         "FireballCast", "FireballShoot", "Impact", {0.5f, 0.3f, 0.1f}, 0.4f, 0.1f, 0.05f, 0.4f},
        {"Lightning", Make::WheelUpAndLeftPress, RightHand, 0.001f, "Sphere", true, "MagicBall_Lightning", true, 18.0f,
         18.0f, 0.8f, "LightningCast", "LightningShoot", "Thunder", {0.3f, 0.3f, 0.5f}, 0.4f, 0.1f, 0.05f, 0.4f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Spell);
        // Each row starts from the hero's first spell, Fire, so the rows do not depend on their
        // order and one notch of the wheel is enough for Lightning.
        Entity hero = FreshHero();
        HeroScript& script = ScriptOf(hero);
        switch (row.How) {
        case Make::PressE:
            PressKey(Key::E);
            break;
        case Make::PressQ:
            PressKey(Key::Q);
            break;
        // Shares the button press below: the notch up goes from Fire to Lightning first, and the
        // press then makes that spell's ball.
        case Make::WheelUpAndLeftPress:
            Scroll(1.0f);
            [[fallthrough]];
        case Make::LeftPress:
            PressButton(MouseButton::Left);
            break;
        }
        // The two key spells sit in the support hand, the two button spells in the attack hand,
        // and the script has a getter for each hand.
        const bool support = row.How == Make::PressE || row.How == Make::PressQ;
        Entity ball = support ? script.GetSupportBall() : script.GetAttackBall();
        // A failed ASSERT leaves the whole test, not just this row, so the component reads below
        // never run on an invalid entity.
        ASSERT_TRUE(ball.IsValid());
        ExpectHeldBy(ball, hero, row.Hand);

        EXPECT_EQ(ball.GetComponent<Core::TransformComponent>().Scale, glm::vec3(row.Scale));
        EXPECT_EQ(ball.GetComponent<Renderer::MeshComponent>().Mesh, row.Mesh);
        EXPECT_EQ(ball.HasComponent<Renderer::ShadowComponent>(), row.Shadow);
        // Compares the whole list, so a second material on the ball would fail too.
        EXPECT_EQ(ball.GetComponent<Renderer::MaterialComponent>().Materials, std::vector<std::string>{row.Material});
        const auto* native = ball.TryGetComponent<Core::NativeScriptComponent>();
        // Checks both ways: a missing script on an attack ball fails, and so does a script on a
        // support ball.
        ASSERT_EQ(native != nullptr, row.Script);
        if (native) {
            // The cast gives null for a script of another class and for a script that has no
            // instance yet, so this also shows that the instance already exists.
            EXPECT_NE(dynamic_cast<MagicBallScript*>(native->Instance), nullptr);
            EXPECT_FALSE(native->Enabled) << "asleep in the hand";
        }

        const auto& values = ball.GetComponent<MagicBallComponent>();
        EXPECT_EQ(values.Power, row.Power);
        EXPECT_EQ(values.ManaCost, row.ManaCost);
        EXPECT_EQ(values.ChargeTime, row.ChargeTime);
        // No step has run since the press, so nothing is charged yet, even for the attack balls
        // whose button is still down.
        EXPECT_EQ(values.Charge, 0.0f);
        EXPECT_EQ(values.Lifetime, 5.0f);
        EXPECT_EQ(values.CastSound, row.Cast);
        EXPECT_EQ(values.UseSound, row.Use);
        EXPECT_EQ(values.ImpactSound, row.Impact);

        const auto& light = ball.GetComponent<Renderer::PointLightComponent>();
        EXPECT_EQ(light.Color, row.Light);
        EXPECT_EQ(light.Constant, row.Constant);
        EXPECT_EQ(light.Linear, row.Linear);
        EXPECT_EQ(light.Quadratic, row.Quadratic);

        const auto* sound = ball.TryGetComponent<Component::Audio::Sound2DComponent>();
        // An empty name has the terminator as its first character, so Light and Heal must have no
        // sound component, while Fire and Lightning must have one.
        ASSERT_EQ(sound != nullptr, *row.Cast != '\0');
        if (sound) {
            EXPECT_EQ(sound->SoundSource, row.Cast);
            EXPECT_FALSE(sound->Loop);
            EXPECT_EQ(sound->Volume, row.CastVolume);
        }
    }
}

// Each pass checks the stone in the hand and then throws it, which puts the next one there; four
// passes therefore look at four different stones.
TEST_F(MagicBallMakeupTest, AStoneIsARockWithItsPhysicsMaterialTurnedAtRandom)
{
    Entity hero = FreshHero();
    HeroScript& script = ScriptOf(hero);
    auto& resources = hero.GetComponent<HeroComponent>();
    // If a stone needed mana, none could be held or thrown from here on. LockedMana staying at 0
    // in the loop shows that none is set aside either.
    resources.Mana = 0.0f; // a stone costs nothing
    Scroll(-1.0f);
    Scroll(-1.0f); // Fire, None, Stone
    std::vector<glm::vec3> turns;
    for (int stone = 0; stone < 4; ++stone) {
        SCOPED_TRACE(stone);
        Entity held = script.GetAttackBall();
        ASSERT_TRUE(held.IsValid());
        ExpectHeldBy(held, hero, RightHand);
        const auto& transform = held.GetComponent<Core::TransformComponent>();
        EXPECT_EQ(transform.Scale, glm::vec3(0.13f, 0.2f, 0.13f));
        // Each angle is in radians and must lie in [0, 6.283), just under a whole turn of 2 pi.
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_GE(transform.Rotation[axis], 0.0f);
            EXPECT_LT(transform.Rotation[axis], 6.283f);
        }
        // Copied by value, since the stone is thrown at the end of the pass while the angles are
        // compared after the loop.
        turns.push_back(transform.Rotation);
        EXPECT_EQ(held.GetComponent<Renderer::MeshComponent>().Mesh, "Rock_1");
        EXPECT_TRUE(held.HasComponent<Renderer::ShadowComponent>());
        EXPECT_EQ(held.GetComponent<Renderer::MaterialComponent>().Materials, std::vector<std::string>{"RockMaterial"});
        const auto& material = held.GetComponent<Component::Physics::PhysicsMaterialComponent>();
        EXPECT_EQ(material.StaticFriction, 0.7f);
        EXPECT_EQ(material.DynamicFriction, 0.6f);
        EXPECT_EQ(material.Restitution, 0.1f);
        EXPECT_EQ(held.GetComponent<StoneComponent>().Charge, 0.0f);
        EXPECT_EQ(resources.LockedMana, 0.0f);
        // What makes a ball a ball is absent: no spell values, light, script or cast sound,
        // although the tag and the hand are the same.
        EXPECT_FALSE(held.HasComponent<MagicBallComponent>());
        EXPECT_FALSE(held.HasComponent<Renderer::PointLightComponent>());
        EXPECT_FALSE(held.HasComponent<Core::NativeScriptComponent>());
        EXPECT_FALSE(held.HasComponent<Component::Audio::Sound2DComponent>());
        // Pressed and released with no step between, so the stone leaves without a charge.
        PressButton(MouseButton::Left);
        ReleaseButton(MouseButton::Left); // thrown, and the next one in the hand
    }
    // Compares the later stones with the first one, which is enough to catch a turn that is drawn
    // once and then reused.
    for (std::size_t i = 1; i < turns.size(); ++i)
        EXPECT_NE(turns[i], turns[0]) << "each stone turned its own way";
}

// Looks at the spread of the draws, where the test above looks at single stones: 400 stones with
// three angles each give 1200 numbers.
TEST_F(MagicBallMakeupTest, AStonesThreeTurnsAreDrawnApartOverAWholeTurn)
{
    Entity hero = FreshHero();
    HeroScript& script = ScriptOf(hero);
    Scroll(-1.0f);
    Scroll(-1.0f); // Fire, None, Stone
    const int stones = 400;
    // Both start outside the range, 7 above it and -1 below it, so the first angle replaces both.
    float least = 7.0f, most = -1.0f;
    double sum = 0.0;
    for (int stone = 0; stone < stones; ++stone) {
        const glm::vec3 turn = script.GetAttackBall().GetComponent<Core::TransformComponent>().Rotation;
        for (int axis = 0; axis < 3; ++axis) {
            ASSERT_GE(turn[axis], 0.0f) << "stone " << stone;
            ASSERT_LT(turn[axis], 6.283f) << "stone " << stone;
            least = std::min(least, turn[axis]);
            most = std::max(most, turn[axis]);
            sum += turn[axis];
        }
        // Catches one number used for two or three axes, which the range and the average would not
        // show.
        ASSERT_TRUE(turn.x != turn.y && turn.y != turn.z && turn.x != turn.z) << "one draw per axis, stone " << stone;
        // Changing the spell there and back makes a new stone without a throw, so no 400 loose
        // stones pile up in the scene.
        Scroll(1.0f);  // Stone to None: the stone goes
        Scroll(-1.0f); // and back to Stone: a new one
    }
    // 1200 uniform draws over [0, 6.283) come close to both ends, and average
    // half a turn.
    EXPECT_LT(least, 0.1f);
    // 6.18 leaves the top 0.103 of the range, about 1.6 percent. That 1200 uniform draws all miss
    // it has a chance of a few in a billion; the same holds for the low end.
    EXPECT_GT(most, 6.18f);
    // The average should be about 3.14. For 1200 uniform draws it strays by about 0.05 (1.81
    // divided by the root of 1200), so 0.25 is nearly five times that and chance hardly ever fails
    // it.
    EXPECT_NEAR(sum / (3.0 * stones), 6.283 / 2.0, 0.25);
}

TEST_F(MagicBallMakeupTest, TheAttackHandGlowsInItsSpellsColours)
{
    struct Row {
        const char* Spell;
        float Scroll; // from the hero's first spell, Fire
        glm::vec4 Start, End;
    };
    const Row rows[] = {
        {"Fire", 0.0f, {1.0f, 1.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 0.0f, 0.0f}},
        {"Lightning", 1.0f, {0.0f, 1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 0.0f, 0.0f}},
        {"Fire after Lightning", -1.0f, {1.0f, 1.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 0.0f, 0.0f}},
    };
    // One hero serves all the rows, so their order matters: 0 stays at Fire, a notch up gives
    // Lightning, and a notch down from there returns to Fire. The last row shows that the colours
    // change back.
    Entity hero = FreshHero();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Spell);
        if (row.Scroll != 0.0f)
            Scroll(row.Scroll);
        // Asked for again after the scroll, so the check holds whether the glow was recoloured or
        // replaced by a new entity.
        Entity glow = ScriptOf(hero).GetHandParticles();
        ASSERT_TRUE(glow.IsValid());
        EXPECT_EQ(glow.GetComponent<Core::TagComponent>().Tag, "ParticleSystem (MagicBall)");
        EXPECT_EQ(glow.GetComponent<Core::ParentComponent>().Parent, hero.GetEntityId());
        EXPECT_TRUE(glow.HasComponent<Core::Unserializable>());
        EXPECT_EQ(glow.GetComponent<Core::TransformComponent>().Translation, RightHand);
        const auto& particles = glow.GetComponent<Renderer::ParticleSystemComponent>();
        // These four values are the same for both spells; only the two colours below come from the
        // row.
        EXPECT_EQ(particles.Type, 1);
        EXPECT_EQ(particles.EmitPower, 0.00163f);
        EXPECT_EQ(particles.Cooling, 0.4649f);
        EXPECT_EQ(particles.ParticleSize, 0.008f);
        EXPECT_EQ(particles.ColorStart, row.Start);
        EXPECT_EQ(particles.ColorEnd, row.End);
    }
}
