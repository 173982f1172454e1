// The monster's rules as tables in a real scene with real physics: its strike
// (damage, knock-back in all three axes, the facing it lands with), its chase
// and stop, what it does with no hero, and its sounds on the loopback device.
#include <memory>
#include <optional>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "Engine/physics/PsRigidActor.h"
#include "Engine/scene/Components.h"
#include "ToneWorld.h"
#include "components/GameComponents.h"

using namespace Engine;
using namespace Engine::Component;
using GameTest::GameWorldTest;

namespace {

constexpr glm::vec3 Up{0.0f, 1.0f, 0.0f};

// A hero without its script, so that only the monster acts on it.
Entity PlainHero(Scene& scene, const glm::vec3& at, float hitpoints = 100.0f)
{
    Entity hero = scene.CreateEntity("Hero");
    hero.GetComponent<Core::TransformComponent>().Translation = at;
    hero.AddComponent<HeroComponent>(hitpoints, 100.0f, 0.0f);
    return hero;
}

// Where a rotation turns the look (-Z) and the right hand (+X).
glm::vec3 LookOf(const glm::quat& rotation)
{
    return glm::mat3_cast(rotation) * glm::vec3(0.0f, 0.0f, -1.0f);
}

glm::vec3 RightOf(const glm::quat& rotation)
{
    return glm::mat3_cast(rotation) * glm::vec3(1.0f, 0.0f, 0.0f);
}

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// The rotation of a look along the direction with the world's up: -Z along
// it, +X level and to its right.
void ExpectFacing(const glm::quat& rotation, const glm::vec3& direction, const char* what)
{
    ExpectNear(LookOf(rotation), direction, 1e-4f, what);
    ExpectNear(RightOf(rotation), glm::normalize(glm::cross(Up, -direction)), 1e-4f, what);
}

class MonsterScriptStrikeTest : public GameWorldTest {};
class MonsterScriptChaseTest : public GameWorldTest {};
class MonsterScriptSoundTest : public GameTest::ToneWorldTest {};

} // namespace

TEST_F(MonsterScriptStrikeTest, AStrikeTakesTheDamageKnocksTheMonsterFiveUnitsBackAndLeavesItFacingTheHero)
{
    struct Row {
        glm::vec3 Hero; // the monster stands at the origin
        float Damage;
        float HeroHitpoints;
        bool Actor;
        bool Struck;
        float HitpointsAfter; // also the reported value, not limited
        glm::vec3 KnockedTo;
        float HitRange = 3.0f;
        float ViewRange = 22.0f;
        bool Chasing = true;
    };
    const Row rows[] = {
        {{2.9f, 0.0f, 0.0f}, 20.0f, 100.0f, true, true, 80.0f, {-5.0f, 0.0f, 0.0f}},
        {{0.0f, 1.2f, -1.6f}, 20.0f, 100.0f, true, true, 80.0f, {0.0f, -3.0f, 4.0f}},
        {{0.6f, 1.2f, 1.2f}, 35.0f, 100.0f, true, true, 65.0f, {-5.0f / 3.0f, -10.0f / 3.0f, -10.0f / 3.0f}},
        {{-1.0f, 0.0f, 0.0f}, 20.0f, 10.0f, true, true, -10.0f, {5.0f, 0.0f, 0.0f}},
        {{0.0f, 0.0f, 2.0f}, 20.0f, 100.0f, false, true, 80.0f, {0.0f, 0.0f, 0.0f}},
        {{3.0f, 0.0f, 0.0f}, 20.0f, 100.0f, true, false, 100.0f, {0.0f, 0.0f, 0.0f}},
        {{1.8f, 2.4f, 0.0f}, 20.0f, 100.0f, true, false, 100.0f, {0.0f, 0.0f, 0.0f}},
        // The monster's own hit range, just inside and at it, and a short one.
        {{4.9f, 0.0f, 0.0f}, 20.0f, 100.0f, true, true, 80.0f, {-5.0f, 0.0f, 0.0f}, 5.0f},
        {{5.0f, 0.0f, 0.0f}, 20.0f, 100.0f, true, false, 100.0f, {0.0f, 0.0f, 0.0f}, 5.0f},
        {{2.0f, 0.0f, 0.0f}, 20.0f, 100.0f, true, false, 100.0f, {0.0f, 0.0f, 0.0f}, 1.5f},
        // Chase or stop is decided from where the monster stood before the
        // knock-back took it 7.9 units away.
        {{2.9f, 0.0f, 0.0f}, 20.0f, 100.0f, true, true, 80.0f, {-5.0f, 0.0f, 0.0f}, 3.0f, 6.0f, true},
        {{2.9f, 0.0f, 0.0f}, 20.0f, 100.0f, true, true, 80.0f, {-5.0f, 0.0f, 0.0f}, 3.0f, 2.9f, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "hero at " << row.Hero.x << " " << row.Hero.y << " " << row.Hero.z);
        m_Scene = std::make_shared<Scene>();
        m_Raised.clear();
        Entity hero = PlainHero(*m_Scene, row.Hero, row.HeroHitpoints);
        Entity monster = MakeMonster({0.0f, 0.0f, 0.0f});
        auto& parameters = monster.GetComponent<MonsterComponent>();
        parameters.Damage = row.Damage;
        parameters.HitRange = row.HitRange;
        parameters.ViewRange = row.ViewRange;
        if (!row.Actor)
            monster.RemoveComponent<Component::Physics::RigidDynamicComponent>();
        Step();

        EXPECT_EQ(hero.GetComponent<HeroComponent>().Hitpoints, row.HitpointsAfter);
        ASSERT_EQ(CountOf(GameEventType::CharacterHealth), row.Struck ? 1 : 0);
        if (row.Struck) {
            EXPECT_EQ(m_Raised.at(0).Value, row.HitpointsAfter);
        }
        ExpectNear(monster.GetComponent<Core::TransformComponent>().Translation, row.KnockedTo, 1e-4f, "knocked to");
        if (row.Struck && row.Actor) {
            const auto pose = monster.GetComponent<Component::Physics::RigidDynamicComponent>().Actor->GetGlobalPose();
            ExpectNear(pose.Position, row.KnockedTo, 1e-4f, "the body with it");
            ExpectFacing(pose.Rotation, glm::normalize(row.Hero), "facing the hero");
        }
        // A strike does not end the chase.
        EXPECT_EQ(monster.HasComponent<Component::Physics::KinematicMovementComponent>(), row.Chasing);
    }
}

TEST_F(MonsterScriptChaseTest, AMonsterRunsAtItsSpeedFacingAwayWithinItsViewRangeAndStopsBeyondIt)
{
    struct Row {
        std::optional<glm::vec3> Hero; // the monster stands at the origin
        float Speed;
        float ViewRange;
        std::optional<glm::vec3> MovingBefore;
        std::optional<glm::vec3> MovingAfter;
    };
    const Row rows[] = {
        {glm::vec3(10.0f, 0.0f, 0.0f), 2.0f, 22.0f, {}, glm::vec3(2.0f, 0.0f, 0.0f)},
        {glm::vec3(0.0f, 6.0f, -8.0f), 2.0f, 22.0f, {}, glm::vec3(0.0f, 1.2f, -1.6f)},
        {glm::vec3(3.0f, 4.0f, 12.0f), 6.5f, 22.0f, {}, glm::vec3(1.5f, 2.0f, 6.0f)},
        {glm::vec3(21.9f, 0.0f, 0.0f), 2.0f, 22.0f, {}, glm::vec3(2.0f, 0.0f, 0.0f)},
        {glm::vec3(-21.9f, 0.0f, 0.0f), 2.0f, 22.0f, {}, glm::vec3(-2.0f, 0.0f, 0.0f)},
        {glm::vec3(22.0f, 0.0f, 0.0f), 2.0f, 22.0f, {}, {}}, // at the view range, not below it
        {glm::vec3(0.0f, 0.0f, 22.0f), 2.0f, 22.0f, glm::vec3(0.0f, 0.0f, -2.0f), {}},
        {glm::vec3(0.0f, 30.0f, 0.0f), 2.0f, 22.0f, glm::vec3(0.0f, 2.0f, 0.0f), {}},
        {glm::vec3(0.0f, 0.0f, -121.0f), 2.0f, 122.0f, {}, glm::vec3(0.0f, 0.0f, -2.0f)},
        // Without a hero nothing changes: a running monster runs on.
        {{}, 2.0f, 22.0f, glm::vec3(0.5f, 0.0f, -0.25f), glm::vec3(0.5f, 0.0f, -0.25f)},
        {{}, 2.0f, 22.0f, {}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Hero ? testing::Message() << "hero at " << row.Hero->x << " " << row.Hero->y << " "
                                                   << row.Hero->z
                              : testing::Message() << "no hero");
        m_Scene = std::make_shared<Scene>();
        m_Raised.clear();
        if (row.Hero)
            PlainHero(*m_Scene, *row.Hero);
        Entity monster = MakeMonster({0.0f, 0.0f, 0.0f});
        auto& parameters = monster.GetComponent<MonsterComponent>();
        parameters.Speed = row.Speed;
        parameters.ViewRange = row.ViewRange;
        const glm::quat turned = glm::angleAxis(0.5f, Up);
        if (row.MovingBefore)
            monster.AddComponent<Component::Physics::KinematicMovementComponent>(*row.MovingBefore, turned);
        Step(3);

        EXPECT_EQ(CountOf(GameEventType::CharacterHealth), 0) << "out of reach";
        const auto* moving = monster.TryGetComponent<Component::Physics::KinematicMovementComponent>();
        ASSERT_EQ(moving != nullptr, row.MovingAfter.has_value());
        if (!moving)
            continue;
        ExpectNear(moving->Movement, *row.MovingAfter, 1e-4f, "movement");
        if (row.Hero)
            ExpectFacing(moving->Rotation, -glm::normalize(*row.MovingAfter), "facing away from the hero");
        else
            EXPECT_EQ(moving->Rotation, turned);
        // The scene carries it along: three steps of the movement.
        const glm::vec3 at = monster.GetComponent<Core::TransformComponent>().Translation;
        ExpectNear(at, *row.MovingAfter * (row.MovingBefore ? 3.0f : 2.0f) / 60.0f, 1e-3f, "carried");
    }
}

TEST_F(MonsterScriptSoundTest, APausedSoundStartsWhenTheHeroIsFirstInViewAndKeepsSoundingAndDeathIsHeard)
{
    struct Row {
        const char* What;
        float HeroZ; // the monster stands at (0, 0, -4), near the listener at the origin
        bool Dead;
        const char* Heard;
    };
    const Row rows[] = {
        {"out of view", -40.0f, false, ""},
        {"in view", -14.0f, false, "MonsterLive"},
        {"out of view again", -40.0f, false, "MonsterLive"},
        {"dead", -40.0f, true, "MonsterDeath"},
    };
    for (bool startedWithoutSound : {false, true}) {
        SCOPED_TRACE(startedWithoutSound ? "no sound yet" : "started paused");
        m_Scene = std::make_shared<Scene>();
        PlayOut();
        Entity hero = PlainHero(*m_Scene, {0.0f, 0.0f, rows[0].HeroZ});
        Entity monster = MakeMonster({0.0f, 0.0f, -4.0f});
        monster.GetComponent<MonsterComponent>().DeathSound = "MonsterDeath";
        monster.GetComponent<MonsterComponent>().Speed = 0.0f;
        // A component added without a name gets no sound; the name given
        // afterwards leaves it to the monster to start one.
        auto& sound = monster.AddComponent<Component::Audio::Sound3DComponent>(startedWithoutSound ? "" : "MonsterLive", true,
                                                                    true, 1.0f);
        sound.SoundSource = "MonsterLive";
        ASSERT_EQ(static_cast<bool>(sound.SoundHandle), !startedWithoutSound);
        for (const Row& row : rows) {
            SCOPED_TRACE(row.What);
            hero.GetComponent<Core::TransformComponent>().Translation.z = row.HeroZ;
            if (row.Dead)
                monster.GetComponent<MonsterComponent>().Hitpoints = 0.0f;
            Step();
            EXPECT_EQ(Heard(), row.Heard);
        }
        EXPECT_FALSE(monster.IsValid());
    }
}
