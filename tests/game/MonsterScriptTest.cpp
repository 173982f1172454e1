// Monsters against a real scene and real physics, beside the rule tables of
// MonsterRulesTest.cpp: the cases without a direction, death, a monster in a
// group, and a monster without an application.
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "Engine/physics/PsRigidActor.h"
#include "Engine/scene/Components.h"
#include "GameWorld.h"
#include "Engine/core/Application.h"
#include "Engine/physics/PhysicsAPI.h"
#include "components/GameComponents.h"
#include "scripts/FindHero.h"
#include "scripts/MonsterScript.h"
#include "scripts/ScriptBinding.h"

using namespace Engine;
using namespace Engine::Component;
using GameTest::GameWorldTest;

namespace {

// Normalising a zero vector divides by its zero length and gives NaN, which then spreads through
// every later sum.
bool Finite(const glm::vec3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

Entity PlainHero(Scene& scene, const glm::vec3& at)
{
    Entity hero = scene.CreateEntity("Hero");
    hero.GetComponent<Core::TransformComponent>().Translation = at;
    hero.AddComponent<HeroComponent>(100.0f, 100.0f, 0.0f);
    return hero;
}

class MonsterScriptTest : public GameWorldTest {};

} // namespace

// Two zero vectors without a direction are covered: the way to the hero when both stand at the
// origin, and the movement of a monster with speed 0.
TEST_F(MonsterScriptTest, AMonsterAtTheHerosPointOrWithoutSpeedStaysFinite)
{
    Entity hero = PlainHero(*m_Scene, {0.0f, 0.0f, 0.0f});
    Entity monster = MakeMonster({0.0f, 0.0f, 0.0f});
    Entity still = MakeMonster({10.0f, 0.0f, 0.0f});
    still.GetComponent<MonsterComponent>().Speed = 0.0f;
    Step(3);
    // The monster on the hero strikes in each of the three steps, 100 - 3 * 20 = 40; the one 10
    // units away is out of reach.
    EXPECT_EQ(hero.GetComponent<HeroComponent>().Hitpoints, 100.0f - 3 * 20.0f);
    for (Entity entity : {monster, still}) {
        const auto& transform = entity.GetComponent<Core::TransformComponent>();
        EXPECT_TRUE(Finite(transform.Translation));
        EXPECT_TRUE(Finite(transform.Rotation));
        const auto pose = entity.GetComponent<Component::Physics::RigidDynamicComponent>().Actor->GetGlobalPose();
        EXPECT_TRUE(Finite(pose.Position));
        EXPECT_TRUE(std::isfinite(pose.Rotation.w) && std::isfinite(pose.Rotation.x));
        // Both must still carry the movement component, so neither a zero distance nor a zero
        // speed may end the chase.
        const auto& movement = entity.GetComponent<Component::Physics::KinematicMovementComponent>();
        EXPECT_TRUE(Finite(movement.Movement));
        EXPECT_TRUE(std::isfinite(movement.Rotation.w) && std::isfinite(movement.Rotation.y));
    }
}

TEST_F(MonsterScriptTest, ADeadMonsterIsAnnouncedOnceAndGoesWithItsActor)
{
    PlainHero(*m_Scene, {50.0f, 0.0f, 0.0f});
    Entity monster = MakeMonster({0.0f, 0.0f, 0.0f});
    // Copied before the steps, because the component that holds it goes with the entity while the
    // actor is still queried afterwards.
    const auto actor = monster.GetComponent<Component::Physics::RigidDynamicComponent>().Actor;
    // Without this, the null check at the end would also pass for an actor that had never been in
    // a scene.
    ASSERT_NE(actor->GetScene(), nullptr);
    monster.GetComponent<MonsterComponent>().Hitpoints = 0.0f;
    Step(3);
    EXPECT_EQ(CountOf(GameEventType::MonsterDied), 1);
    EXPECT_FALSE(monster.IsValid());
    EXPECT_EQ(actor->GetScene(), nullptr);
}

TEST_F(MonsterScriptTest, AChildMonsterMovesInItsParentsFrame)
{
    Entity parent = m_Scene->CreateEntity("Group");
    parent.GetComponent<Core::TransformComponent>().Translation = {10.0f, 0.0f, 0.0f};
    PlainHero(*m_Scene, {20.0f, 0.0f, 0.0f});
    // Its place is local to the group, so in the world it stands at x = 10, halfway to the hero.
    Entity monster = MakeMonster({0.0f, 0.0f, 0.0f}, true, parent);
    Step();
    // Chasing towards +x at 2 units per second, from its place in the group.
    const glm::vec3 local = monster.GetComponent<Core::TransformComponent>().Translation;
    // The tolerance lets one step's 2 / 60 = 0.033 pass, but not a world x of 10 written into the
    // local translation.
    EXPECT_NEAR(local.x, 0.0f, 0.1f);
    Step();
    // The first step only sets the movement and the second carries it out, so two steps move the
    // monster by one step's length.
    EXPECT_NEAR(monster.GetComponent<Core::TransformComponent>().Translation.x, 2.0f / 60.0f, 1e-3f);
    const auto pose = monster.GetComponent<Component::Physics::RigidDynamicComponent>().Actor->GetGlobalPose();
    EXPECT_NEAR(pose.Position.x, 10.0f + 2.0f / 60.0f, 1e-3f);
}

TEST(MonsterScriptWithoutApplication, StrikesAndDiesWithNobodyToTell)
{
    ASSERT_FALSE(Application::Exists());
    // No fixture starts physics here, and the inner block ends so that the scene is destroyed
    // before Shutdown.
    PhysicsAPI::Init();
    {
        Scene scene;
        PlainHero(scene, {1.0f, 0.0f, 0.0f});
        // Built by hand without a rigid body, so the strike has to work with no actor to knock
        // back.
        Entity monster = scene.CreateEntity("Monster");
        monster.AddComponent<MonsterComponent>();
        BindScript<MonsterScript>(monster, "MonsterComponent");
        scene.OnUpdate(0.017f);
        EXPECT_EQ(FindHero(scene.GetRegistry()).GetComponent<HeroComponent>().Hitpoints, 80.0f);
        monster.GetComponent<MonsterComponent>().Hitpoints = 0.0f;
        scene.OnUpdate(0.017f);
        EXPECT_FALSE(monster.IsValid());
    }
    PhysicsAPI::Shutdown();
}
