// Which way a shot ball and a thrown stone leave: along the hero's own turn,
// whatever the entity the hero hangs from is turned by.
#include <optional>

#include <gtest/gtest.h>

#include "Engine/core/KeyCodes.h"
#include "Engine/physics/PsRigidActor.h"
#include "Engine/scene/Components.h"
#include "GameWorld.h"
#include "components/GameComponents.h"
#include "scripts/HeroScript.h"
#include "support/VectorNear.h"

using namespace Engine;
using namespace Engine::Component;
using GameTest::GameWorldTest;

namespace {

constexpr float QuarterTurn = 1.5707964f;

struct AimRow {
    const char* What;
    std::optional<glm::vec3> Parent; // the rotation of the entity the hero hangs from
    glm::vec3 Hero;                  // the hero's own rotation
    glm::vec3 Look;                  // the way a shot leaves, of length 1
};

// Euler x, y, z in radians. Turning about y by a quarter brings the look (-z)
// to -x; tipping about x by 0.5 lifts it to (0, sin 0.5, -cos 0.5).
const AimRow AimRows[] = {
    {"no parent, hero turned left", std::nullopt, {0.0f, QuarterTurn, 0.0f}, {-1.0f, 0.0f, 0.0f}},
    {"parent turned left, hero unturned", glm::vec3(0.0f, QuarterTurn, 0.0f), {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -1.0f}},
    {"parent turned right, hero turned left", glm::vec3(0.0f, -QuarterTurn, 0.0f), {0.0f, QuarterTurn, 0.0f},
     {-1.0f, 0.0f, 0.0f}},
    {"parent rolled and tipped, hero turned around", glm::vec3(QuarterTurn, 0.3f, 0.8f),
     {0.0f, 2.0f * QuarterTurn, 0.0f}, {0.0f, 0.0f, 1.0f}},
    {"parent turned left, hero tipped up", glm::vec3(0.0f, QuarterTurn, 0.0f), {0.5f, 0.0f, 0.0f},
     {0.0f, 0.47942554f, -0.87758256f}},
};

class ShotAimTest : public GameWorldTest {
protected:
    // A hero at (0, 5, 0), under a turned parent when the row has one.
    Entity MakeAimedHero(const AimRow& row)
    {
        Entity hero = MakeHero({0.0f, 5.0f, 0.0f});
        hero.GetComponent<Core::TransformComponent>().Rotation = row.Hero;
        if (row.Parent) {
            Entity parent = m_Scene->CreateEntity("Mount");
            parent.GetComponent<Core::TransformComponent>().Rotation = *row.Parent;
            hero.AddComponent<Core::ParentComponent>(parent.GetEntityId());
        }
        return hero;
    }
};

} // namespace

TEST_F(ShotAimTest, AShotBallFliesAtTwentyEightAlongTheHerosOwnTurn)
{
    for (const AimRow& row : AimRows) {
        SCOPED_TRACE(row.What);
        m_Scene = std::make_shared<Scene>();
        Entity hero = MakeAimedHero(row);
        PressButton(MouseButton::Left); // Fire, the first attack spell
        Entity ball = ScriptOf(hero).GetAttackBall();
        ASSERT_TRUE(ball.IsValid());
        Step(31); // full charge at 30 steps of 1/60 s
        ReleaseButton(MouseButton::Left);
        const auto* movement = ball.TryGetComponent<Component::Physics::KinematicMovementComponent>();
        ASSERT_NE(movement, nullptr) << "shot";
        TestSupport::ExpectNear(movement->Movement, 28.0f * row.Look, 1e-3f, "velocity");
    }
}

TEST_F(ShotAimTest, AStoneLeavesAtTwentyAlongTheHerosOwnTurn)
{
    for (const AimRow& row : AimRows) {
        SCOPED_TRACE(row.What);
        m_Scene = std::make_shared<Scene>();
        Entity hero = MakeAimedHero(row);
        Scroll(-1.0f);
        Scroll(-1.0f); // Fire, None, Stone
        Entity stone = ScriptOf(hero).GetAttackBall();
        ASSERT_TRUE(stone.HasComponent<StoneComponent>());
        PressButton(MouseButton::Left);
        Step(61); // held a little over a second
        ReleaseButton(MouseButton::Left);
        const auto* body = stone.TryGetComponent<Component::Physics::DynamicConvexComponent>();
        ASSERT_TRUE(body && body->Actor) << "thrown";
        TestSupport::ExpectNear(body->Actor->GetLinearVelocity(), 20.0f * row.Look, 1e-3f, "velocity");
    }
}
