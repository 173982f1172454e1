// Which of the game's sounds come from a place and which play flat, told
// apart by the two channels of the loopback mix: the listener stands away from
// the origin looking along -z, so a sound placed on its left is louder on the
// left, a flat one is as loud on both, and a sound placed relative to the
// listener instead of in the world is heard on the wrong side.
#include <functional>

#include <gtest/gtest.h>

#include "Engine/audio/SoundEngine.h"
#include "Engine/core/KeyCodes.h"
#include "Engine/scene/Components.h"
#include "ToneWorld.h"
#include "components/GameComponents.h"
#include "scripts/HeroScript.h"
#include "support/Loudness.h"

using namespace Engine;
using namespace Engine::Component;

namespace {

enum class Placed { Flat, Left, Right };

const char* NameOf(Placed placed)
{
    switch (placed) {
    case Placed::Flat:
        return "flat";
    case Placed::Left:
        return "on the left";
    case Placed::Right:
        return "on the right";
    }
    return "?";
}

Placed PlacementOf(const TestSupport::Levels& levels)
{
    if (levels.Left > 1.5f * levels.Right)
        return Placed::Left;
    if (levels.Right > 1.5f * levels.Left)
        return Placed::Right;
    return Placed::Flat;
}

constexpr float QuarterTurn = 1.5707964f;
// Everything below is placed from here.
constexpr glm::vec3 Listener{20.0f, 0.0f, 0.0f};

glm::vec3 At(float x, float y, float z)
{
    return Listener + glm::vec3(x, y, z);
}

class SoundPlacementTest : public GameTest::ToneWorldTest {
protected:
    // A monster of the tests' kind, standing still, without a script.
    Entity StillMonster(const glm::vec3& at) { return MakeMonster(at, false); }

    // Shoots a full Fire ball from a hero at the origin turned by the yaw and
    // lets its sounds play out before it arrives; returns the ball.
    Entity ShotBall(float yaw)
    {
        Entity hero = MakeHero(At(0.0f, 1.0f, 0.0f));
        hero.GetComponent<Core::TransformComponent>().Rotation.y = yaw;
        PressButton(MouseButton::Left);
        Entity ball = ScriptOf(hero).GetAttackBall();
        Step(31);
        ReleaseButton(MouseButton::Left);
        PlayOut();
        return ball;
    }

    void FlyToTheEnd(Entity ball)
    {
        for (int i = 0; i < 60 && ball.IsValid(); ++i)
            Step();
        EXPECT_FALSE(ball.IsValid());
    }

    // A monster with its running sound and a hero in view, so that the
    // monster starts it: the sound started paused, as a scene file's handler
    // starts it, or (named after the component was added) not at all yet.
    void SoundingMonster(const glm::vec3& at, bool startedPaused = true)
    {
        Entity monster = MakeMonster(at);
        monster.GetComponent<MonsterComponent>().Speed = 0.0f;
        auto& sound = monster.AddComponent<Component::Audio::Sound3DComponent>(
            std::string(startedPaused ? "MonsterLive" : ""), true, true, 1.0f);
        sound.SoundSource = "MonsterLive";
        Entity hero = m_Scene->CreateEntity("Hero");
        hero.GetComponent<Core::TransformComponent>().Translation = at + glm::vec3(0.0f, 0.0f, -10.0f);
        hero.AddComponent<HeroComponent>(100.0f, 100.0f, 0.0f);
        Step(2); // started, then moved to the monster
    }

    void DyingMonster(const glm::vec3& at)
    {
        Entity monster = MakeMonster(at);
        monster.GetComponent<MonsterComponent>().DeathSound = "MonsterDeath";
        monster.GetComponent<MonsterComponent>().Hitpoints = 0.0f;
        Step();
    }
};

} // namespace

TEST_F(SoundPlacementTest, BallsSoundFlatInTheHandAndTheirImpactAndMonstersSoundWhereTheyAre)
{
    const struct {
        const char* What;
        std::function<void()> Happen; // starts the one sound, after silence
        const char* Heard;
        Placed Where;
    } rows[] = {
        {"a Fire ball made in the hand of a hero far to the left",
         [&] {
             MakeHero(At(-8.0f, 1.0f, 0.0f));
             PressButton(MouseButton::Left);
         },
         "FireballCast x0.9", Placed::Flat},
        {"a Lightning ball made on the left",
         [&] {
             MakeHero(At(-8.0f, 1.0f, 0.0f));
             Scroll(1.0f);
             PressButton(MouseButton::Left);
         },
         "LightningCast", Placed::Flat},
        {"a Fire ball shot from the left",
         [&] {
             Entity hero = MakeHero(At(-8.0f, 1.0f, 0.0f));
             PressButton(MouseButton::Left);
             Step(31);
             PlayOut();
             ReleaseButton(MouseButton::Left);
             ASSERT_FALSE(ScriptOf(hero).GetAttackBall().IsValid()) << "shot";
         },
         "FireballShoot", Placed::Flat},
        {"a heal ball used on the left",
         [&] {
             MakeHero(At(-8.0f, 1.0f, 0.0f));
             PressKey(Key::Q);
             PressButton(MouseButton::Right);
         },
         "Healing x5.5", Placed::Flat},
        {"a Fire ball's impact on a monster on the left",
         [&] {
             StillMonster(At(-6.0f, 0.7f, 0.0f));
             FlyToTheEnd(ShotBall(QuarterTurn));
         },
         "Impact", Placed::Left},
        {"a Fire ball's impact on a monster on the right",
         [&] {
             StillMonster(At(6.0f, 0.7f, 0.0f));
             FlyToTheEnd(ShotBall(-QuarterTurn));
         },
         "Impact", Placed::Right},
        {"a monster dying on the left", [&] { DyingMonster(At(-6.0f, 0.0f, 0.0f)); }, "MonsterDeath", Placed::Left},
        {"a monster dying on the right", [&] { DyingMonster(At(6.0f, 0.0f, 0.0f)); }, "MonsterDeath", Placed::Right},
        {"a monster running on the left", [&] { SoundingMonster(At(-6.0f, 0.0f, 0.0f)); }, "MonsterLive",
         Placed::Left},
        {"a monster running on the right", [&] { SoundingMonster(At(6.0f, 0.0f, 0.0f)); }, "MonsterLive",
         Placed::Right},
        {"a monster on the left starting its own sound", [&] { SoundingMonster(At(-6.0f, 0.0f, 0.0f), false); },
         "MonsterLive", Placed::Left},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.What);
        m_Scene = std::make_shared<Scene>();
        SoundEngine::SetListenerPosition(Listener, {0.0f, 0.0f, 1.0f});
        PlayOut();
        row.Happen();
        const TestSupport::Levels levels = TestSupport::MixLevels(0.1f);
        ASSERT_TRUE(levels.Heard());
        EXPECT_STREQ(NameOf(PlacementOf(levels)), NameOf(row.Where)) << levels.Left << " left, " << levels.Right
                                                                      << " right";
        EXPECT_EQ(Heard(0.2f), row.Heard);
        m_Input.Release(MouseButton::Right);
        m_Scene.reset();
        PlayOut();
    }
}
