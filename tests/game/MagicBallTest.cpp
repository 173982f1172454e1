// Shot balls and thrown stones in a real scene with real physics: where they
// fly, what a hit does, and when an untouched ball ends.
#include <cmath>
#include <memory>
#include <optional>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "Engine/core/KeyCodes.h"
#include "Engine/library/MeshLibrary.h"
#include "Engine/physics/PsRigidActor.h"
#include "Engine/physics/PsShape.h"
#include "Engine/scene/Components.h"
#include "GameWorld.h"
#include "components/GameComponents.h"
#include "scripts/HeroScript.h"

using namespace Engine;
using namespace Engine::Component;
using GameTest::GameWorldTest;

// The ball flies along -x from a hero at the origin, so the tests place what it should hit at a
// negative x with z at 0.
class MagicBallTest : public GameWorldTest {
protected:
    // A hero turned a quarter to the left (looking along -x) with a full
    // Fire ball shot; returns the ball.
    Entity ShootFire()
    {
        // The hero goes into whatever m_Scene is now, so a test that wants a new scene must set it
        // before calling this.
        m_Hero = MakeHero({0.0f, 1.0f, 0.0f});
        // A quarter turn (half of pi) about y takes the unturned look along -z to -x.
        m_Hero.GetComponent<Core::TransformComponent>().Rotation.y = 1.5707964f;
        PressButton(MouseButton::Left);
        // Taken before the release, while it is still the ball in the hand.
        Entity ball = ScriptOf(m_Hero).GetAttackBall();
        // 30 steps of 1/60 s are the 0.5 s that Fire needs for a full charge.
        Step(30);
        ReleaseButton(MouseButton::Left);
        return ball;
    }

    Entity m_Hero;
};

TEST_F(MagicBallTest, AShotBallFliesAlongTheHerosLookAndHitsAMonster)
{
    Entity monster = MakeMonster({-10.0f, 0.7f, 0.0f}, false);
    Entity ball = ShootFire();
    ASSERT_TRUE(ball.IsValid());
    // It flies as a trigger sphere three times its scale across.
    const auto& actor = ball.GetComponent<Component::Physics::RigidDynamicComponent>().Actor;
    // The lines below go through this pointer, so the test must stop here if the ball has no body.
    ASSERT_TRUE(actor);
    ASSERT_EQ(actor->GetShapes().size(), 1u);
    const Engine::Physics::PsShape& sphere = *actor->GetShapes()[0];
    EXPECT_EQ(sphere.GetGeometryType(), Engine::Physics::PsGeometryType::Sphere);
    EXPECT_TRUE(sphere.IsTriggerShape());
    const float scale = ball.GetComponent<Core::TransformComponent>().Scale.x;
    EXPECT_NEAR(scale, 0.1f, 0.001f) << "a full charge";
    // The radius is three times the scale, so about 0.3 for a fully charged ball of scale 0.1.
    EXPECT_FLOAT_EQ(sphere.GetSphereRadius(), 3.0f * scale);
    // A copy, because the step below moves the ball and the component's own value with it.
    const glm::vec3 start = ball.GetComponent<Core::TransformComponent>().Translation;
    Step();
    const glm::vec3 moved = ball.GetComponent<Core::TransformComponent>().Translation - start;
    // 28 units a second over one step of 1/60 s is about 0.467 units. Y must not change, so the
    // ball does not fall.
    EXPECT_NEAR(moved.x, -28.0f / 60.0f, 1e-3f);
    EXPECT_NEAR(moved.y, 0.0f, 1e-4f);
    EXPECT_NEAR(moved.z, 0.0f, 1e-3f);

    // The cast and shot sounds play out; the loopback device's time moves
    // only while it is mixed.
    Loudness(4.0f);
    // It has to be silent before the hit; otherwise the sound measured afterwards could be the
    // rest of the shot and not the impact.
    ASSERT_LT(Loudness(0.2f), 1e-4f);
    // Ten units at 28 a second take about 22 steps, so 60 leave ample room and the loop stops once
    // the ball is gone.
    for (int i = 0; i < 60 && ball.IsValid(); ++i)
        Step();
    EXPECT_FALSE(ball.IsValid());
    const auto& hit = monster.GetComponent<MonsterComponent>();
    EXPECT_EQ(hit.Hitpoints, 100.0f - 12.0f);
    EXPECT_EQ(hit.ViewRange, 22.0f + 100.0f);
    EXPECT_GT(Loudness(0.2f), 1e-3f); // the impact
    Loudness(4.0f);
    // Further steps after the impact has played out: a hit handled twice would start the sound
    // again and break the silence.
    Step(10);
    EXPECT_LT(Loudness(0.5f), 1e-4f); // and only once
}

TEST_F(MagicBallTest, AHitTakesTheBallsPowerNotItsCostAndAddsAHundredToTheViewRange)
{
    struct Row {
        const char* What;
        float Hitpoints, ViewRange; // the monster's before the hit
        float HitpointsAfter, ViewRangeAfter;
    };
    const Row rows[] = {
        {"a fresh monster", 100.0f, 22.0f, 93.0f, 122.0f},
        {"one hurt before and already roused", 40.0f, 60.0f, 33.0f, 160.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.What);
        m_Scene = std::make_shared<Scene>();
        Entity monster = MakeMonster({-10.0f, 0.7f, 0.0f}, false);
        auto& struck = monster.GetComponent<MonsterComponent>();
        struck.Hitpoints = row.Hitpoints;
        struck.ViewRange = row.ViewRange;
        Entity ball = ShootFire();
        auto& values = ball.GetComponent<MagicBallComponent>();
        // Fire's power and mana cost are both 12, so the usual values could not show which of them
        // is taken. With a power of 7, 100 hitpoints become 93, where the cost would leave 88.
        values.Power = 7.0f;
        ASSERT_EQ(values.ManaCost, 12.0f);
        for (int i = 0; i < 60 && ball.IsValid(); ++i)
            Step();
        EXPECT_FALSE(ball.IsValid());
        EXPECT_EQ(struck.Hitpoints, row.HitpointsAfter);
        EXPECT_EQ(struck.ViewRange, row.ViewRangeAfter);
    }
}

// Wall and monster stand in one line, at 6 and 12 units. The 60 steps would carry a ball 28 units,
// so one that passed the wall would reach the monster and cost it hitpoints.
TEST_F(MagicBallTest, AWallEndsTheBallWithoutDamage)
{
    Entity wall = m_Scene->CreateEntity("Wall");
    wall.GetComponent<Core::TransformComponent>().Translation = {-6.0f, 0.7f, 0.0f};
    wall.AddComponent<Renderer::MeshComponent>(std::string("Cube"));
    wall.AddComponent<Component::Physics::StaticColliderComponent>();
    Entity monster = MakeMonster({-12.0f, 0.7f, 0.0f}, false);
    Entity ball = ShootFire();
    for (int i = 0; i < 60 && ball.IsValid(); ++i)
        Step();
    EXPECT_FALSE(ball.IsValid());
    EXPECT_EQ(monster.GetComponent<MonsterComponent>().Hitpoints, 100.0f);
    EXPECT_TRUE(wall.IsValid());
}

TEST_F(MagicBallTest, AGonePartnerTakesNoDamageAndTheBallStillEnds)
{
    Entity ball = ShootFire();
    Entity monster = MakeMonster({50.0f, 0.0f, 0.0f}, false);
    // The id is kept as a plain value, since it is needed after the entity is destroyed.
    const EntityId gone = monster.GetEntityId();
    monster.Destroy();
    // The collision is put on the ball by hand, naming an entity that no longer exists. The
    // monster stood at x = 50, behind the hero, so the flight itself could not have caused it.
    ball.AddComponent<Event::CollisionEventComponent>(gone);
    Step();
    EXPECT_FALSE(ball.IsValid());
}

TEST_F(MagicBallTest, AnUntouchedBallEndsAtTheFirstUpdateWithItsLifetimeBelowZero)
{
    struct Row {
        const char* What;
        std::optional<float> Lifetime; // set after the shot
        // The step after the shot at which the ball must be gone. For 5 s that is 300 and not 301,
        // because repeated float subtraction ends just below 0 and not exactly on it.
        int LastUpdate;
    };
    const Row rows[] = {
        {"as shot: 5 s", {}, 300},
        // One fixed step of life: exactly 0 after the first update, which is not below 0.
        {"one step left", 1.0f / 60.0f, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.What);
        m_Scene = std::make_shared<Scene>();
        Entity ball = ShootFire();
        if (row.Lifetime)
            ball.GetComponent<MagicBallComponent>().Lifetime = *row.Lifetime;
        // Stops one step short, where the ball must still live. With one step of life that is
        // after the first step, at a lifetime of exactly 0; the second step ends it.
        Step(row.LastUpdate - 1);
        ASSERT_TRUE(ball.IsValid());
        EXPECT_GE(ball.GetComponent<MagicBallComponent>().Lifetime, 0.0f);
        Step();
        EXPECT_FALSE(ball.IsValid());
    }
}

// The speed is 20 times the seconds held, capped at one second: 30 steps give 0.5 s and 10 units a
// second, while 60 and 90 steps both give 20.
TEST_F(MagicBallTest, AStoneFallsAtChargeZeroAndLeavesAtTwentyTimesItsChargeUpToOneSecond)
{
    struct Row {
        int Held; // fixed steps with the button down
        float Speed;
    };
    // A step short of a second, a second, and longer.
    for (const Row row : {Row{0, 0.0f}, Row{30, 10.0f}, Row{59, 20.0f * 59.0f / 60.0f}, Row{60, 20.0f}, Row{90, 20.0f}}) {
        SCOPED_TRACE(row.Held);
        m_Scene = std::make_shared<Scene>();
        Entity hero = MakeHero({0.0f, 5.0f, 0.0f});
        HeroScript& script = ScriptOf(hero);
        Scroll(-1.0f);
        Scroll(-1.0f); // Fire, None, Stone
        // Taken before the throw, because afterwards the getter returns the next stone.
        Entity stone = script.GetAttackBall();
        ASSERT_TRUE(stone.HasComponent<StoneComponent>());
        PressButton(MouseButton::Left);
        Step(row.Held);
        ReleaseButton(MouseButton::Left);
        ASSERT_TRUE(stone.IsValid()); // thrown stones stay
        EXPECT_TRUE(script.GetAttackBall().HasComponent<StoneComponent>()); // a new one in the hand
        EXPECT_FALSE(stone.HasComponent<Core::ParentComponent>());
        const auto& body = stone.GetComponent<Component::Physics::DynamicConvexComponent>().Actor;
        ASSERT_TRUE(body);
        // Read right after the release, before any step, so gravity has not yet added to the
        // speed.
        const glm::vec3 velocity = body->GetLinearVelocity();
        if (row.Held == 0) {
            EXPECT_EQ(glm::length(velocity), 0.0f);
            const float y = stone.GetComponent<Core::TransformComponent>().Translation.y;
            Step(10);
            EXPECT_LT(stone.GetComponent<Core::TransformComponent>().Translation.y, y);
        } else {
            // The hero is not turned here, so he looks along -z. The length on the next line must
            // be the same number, which rules out a part sideways or upwards.
            EXPECT_NEAR(velocity.z, -row.Speed, 1e-3f);
            EXPECT_NEAR(glm::length(velocity), row.Speed, 1e-3f);
        }
        hero.Destroy();
    }
}
