// What each spell sounds like and what its ball does to a monster, heard on
// the loopback device with every game sound a tone of its own pitch.
#include <functional>

#include <gtest/gtest.h>

#include "Engine/core/KeyCodes.h"
#include "Engine/scene/Components.h"
#include "ToneWorld.h"
#include "components/GameComponents.h"
#include "scripts/HeroScript.h"

using namespace Engine;
using namespace Engine::Component;

namespace {

// Drives the hero's spells through simulated input and reads back from the loopback mix which tone
// is sounding. Each spell gets a fresh scene, and earlier sounds are played out before the input
// that counts, so what is heard belongs to that one action. Attack balls are followed from the
// hand to the monster, whose hit points and view range are then checked.
class SpellSoundTest : public GameTest::ToneWorldTest {
protected:
    // A hero at (0, 1, 0) looking along -x, so a shot flies towards -x.
    Entity MakeTurnedHero()
    {
        Entity hero = MakeHero({0.0f, 1.0f, 0.0f});
        // A quarter turn about y brings the look from -z to -x, where the monster stands at x =
        // -6.
        hero.GetComponent<Core::TransformComponent>().Rotation.y = 1.5707964f;
        return hero;
    }
};

} // namespace

TEST_F(SpellSoundTest, AttackBallsSoundWhenMadeShotAndOnImpactAndHurtAMonsterByTheirPower)
{
    struct Row {
        const char* Spell;
        float Scroll; // from the hero's first spell, Fire
        int FillSteps;
        const char* Cast;
        const char* Shot;
        const char* Impact;
        float Damage;
    };
    const Row rows[] = {
        {"Fire", 0.0f, 30, "FireballCast x0.9", "FireballShoot", "Impact", 12.0f},
        {"Lightning", 1.0f, 49, "LightningCast", "LightningShoot", "Thunder", 18.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Spell);
        m_Scene = std::make_shared<Scene>();
        Entity monster = MakeMonster({-6.0f, 0.7f, 0.0f}, false);
        Entity hero = MakeTurnedHero();
        // A new hero starts on Fire, so only the Lightning row has to scroll.
        if (row.Scroll != 0.0f)
            Scroll(row.Scroll);
        PlayOut();

        PressButton(MouseButton::Left);
        // The ball is fetched while still in the hand: once shot, the hero no longer hands it out,
        // and this handle is what follows its flight.
        Entity ball = ScriptOf(hero).GetAttackBall();
        ASSERT_TRUE(ball.IsValid());
        EXPECT_EQ(Heard(), row.Cast);
        Step(row.FillSteps);
        ReleaseButton(MouseButton::Left);
        EXPECT_EQ(Heard(), row.Shot) << "the shot sound in place of the cast sound";

        // The bound ends the wait for a ball that never lands, and the assertion after it then
        // fails.
        for (int i = 0; i < 60 && ball.IsValid(); ++i)
            Step();
        ASSERT_FALSE(ball.IsValid());
        EXPECT_EQ(Heard(), row.Impact);
        const auto& hit = monster.GetComponent<MonsterComponent>();
        // Fire leaves 100 - 12 = 88 hit points, Lightning 100 - 18 = 82.
        EXPECT_EQ(hit.Hitpoints, 100.0f - row.Damage);
        // Either hit widens the view by the same 100, from 22 to 122, whatever the damage.
        EXPECT_EQ(hit.ViewRange, 22.0f + 100.0f);
        PlayOut();
    }
}

TEST_F(SpellSoundTest, SupportBallsAreSilentUntilTheRightButtonPlaysTheirUseSoundFast)
{
    struct Row {
        const char* Spell;
        int Key;
        const char* Use;
    };
    const Row rows[] = {{"Light", Key::E, "LightCast x5.5"}, {"Heal", Key::Q, "Healing x5.5"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Spell);
        m_Scene = std::make_shared<Scene>();
        Entity hero = MakeHero();
        PlayOut();
        PressKey(row.Key);
        ASSERT_TRUE(ScriptOf(hero).GetSupportBall().IsValid());
        EXPECT_EQ(Heard(), "") << "no cast sound";
        PressButton(MouseButton::Right);
        EXPECT_EQ(Heard(0.2f), row.Use);
        ReleaseButton(MouseButton::Right);
        EXPECT_EQ(Heard(), "");
    }

    // A stone is made and thrown without a sound.
    m_Scene = std::make_shared<Scene>();
    Entity hero = MakeHero();
    Scroll(-1.0f);
    Scroll(-1.0f);
    // Without this check a scroll that stopped at no spell would be just as silent and pass.
    ASSERT_TRUE(ScriptOf(hero).GetAttackBall().HasComponent<StoneComponent>());
    PressButton(MouseButton::Left);
    Step(30);
    ReleaseButton(MouseButton::Left);
    Step(5);
    EXPECT_EQ(Heard(), "");
}
