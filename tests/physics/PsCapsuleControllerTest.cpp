/*
 * Checks how the capsule controller walks, stands and shows up in queries, by comparing its centre
 * and foot with positions worked out by hand. The fixture hands each of its tests a floor and a
 * controller already pressed down onto it; the test adds obstacles and calls Move, mostly with the
 * scene stepped in between. Move brings no gravity, so the caller adds the downward press that
 * holds the controller to the ground. The centre lies Height / 2 + Radius = 1.0 above the foot,
 * and that offset underlies most of the numbers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "Engine/physics/PhysicsAPI.h"
#include "Engine/physics/PsCapsuleController.h"
#include "Engine/physics/PsMesh.h"
#include "Engine/physics/PsRigidActor.h"
#include "Engine/physics/PsScene.h"
#include "support/LogCapture.h"
#include "PhysicsFixtures.h"

using namespace Engine;
using namespace Engine::Physics;
using namespace PhysicsTest;

namespace {

// The game's controller: 2 units tall in all, radius 0.3; the game presses it
// down by 16 units per second when it is not jumping.
constexpr float Height = 1.4f, Radius = 0.3f, Press = -16.0f / 60.0f;
// The gap expected between the capsule and what it stands on or stops against: a controller at
// rest on the floor has its centre at 1.05.
constexpr float Skin = 0.05f;

// A slope rising along +x from the floor at x = start, 4 wide in z.
std::shared_ptr<PsMesh> Ramp(float start, float degrees)
{
    const float length = 6.0f, rise = length * std::tan(glm::radians(degrees));
    // Both triangles are wound so that their normals point up and back towards -x, at a walker
    // coming from the origin.
    return std::make_shared<PsMesh>(
        std::vector<glm::vec3>{{start, 0, -2}, {start, 0, 2}, {start + length, rise, 2}, {start + length, rise, -2}},
        std::vector<uint32_t>{0, 1, 2, 0, 2, 3});
}

class ControllerScene : public testing::Test {
protected:
    ControllerScene()
    {
        // The foot starts at 0.2, so the first press of 0.267 already covers the 0.15 down to the
        // skin; the other moves must leave it there. The scene is not stepped, so Move has to find
        // the floor without it.
        scene.AddActor(Floor(), Entity{});
        controller = scene.CreateController(Height, Radius, glm::vec3(0, 1.2f, 0));
        for (int i = 0; i < 5; ++i)
            controller->Move(glm::vec3(0, Press, 0), 0.001f, Step);
    }

    // Walks along +x at 5 units per second for the given steps, stepping the
    // world in between as the scene does.
    void Walk(int steps)
    {
        // Each step covers 5 / 60 = 0.083 units, so 60 unhindered steps cover 5 units.
        for (int i = 0; i < steps; ++i) {
            controller->Move(glm::vec3(5.0f * Step, Press, 0), 0.001f, Step);
            scene.Simulate(Step);
        }
    }

    double Foot() const { return controller->GetFootPosition().y; }
    double X() const { return controller->GetPosition().x; }

    // Declared before the controller, so the fixture lets go of its controller pointer before the
    // scene is destroyed.
    PsScene scene;
    std::shared_ptr<PsCapsuleController> controller;
};

} // namespace

TEST_F(ControllerScene, RestsOnTheFloorASkinAboveIt)
{
    EXPECT_NEAR(Foot(), Skin, 0.005);
    EXPECT_FLOAT_EQ(controller->GetHeight(), Height);
    EXPECT_FLOAT_EQ(controller->GetRadius(), Radius);
}

TEST_F(ControllerScene, WalksAsTheObstacleInItsWayAllows)
{
    // build adds one obstacle to a scene that already has a floor; check gets the centre's x and
    // the foot's height after 60 steps.
    struct Row {
        const char* name;
        std::function<void(PsScene&)> build;
        std::function<void(double x, double foot)> check;
    };
    const Row rows[] = {
        {"wall: stops at the skin",
         [](PsScene& s) { s.AddActor(StaticMeshActor(BoxMesh(glm::vec3(0.1f, 2, 2)), glm::vec3(2.1f, 2, 0)), Entity{}); },
         [](double x, double foot) {
             // The wall's near face is at 2.1 - 0.1 = 2.0, which stops the centre at 1.65.
             EXPECT_NEAR(x, 2.0 - Radius - Skin, 0.01);
             EXPECT_NEAR(foot, Skin, 0.01);
         }},
        {"0.15 step: climbed",
         [](PsScene& s) { s.AddActor(StaticMeshActor(BoxMesh(glm::vec3(2, 0.075f, 2)), glm::vec3(3, 0.075f, 0)), Entity{}); },
         [](double x, double foot) {
             // The box spans x = 1 to 5, so even a walk that loses no ground ends on top of it and
             // not past its far edge.
             EXPECT_GT(x, 3.0);
             EXPECT_NEAR(foot, 0.15 + Skin, 0.01);
         }},
        {"0.3 step: blocked",
         [](PsScene& s) { s.AddActor(StaticMeshActor(BoxMesh(glm::vec3(2, 0.15f, 2)), glm::vec3(3, 0.15f, 0)), Entity{}); },
         [](double x, double foot) {
             // The box's face is at x = 1, so the centre stops at 0.65 and the foot stays at floor
             // level.
             EXPECT_NEAR(x, 1.0 - Radius - Skin, 0.01);
             EXPECT_NEAR(foot, Skin, 0.01);
         }},
        {"20 degree ramp: climbed",
         [](PsScene& s) { s.AddActor(StaticMeshActor(Ramp(1.0f, 20.0f), glm::vec3(0.0f)), Entity{}); },
         [](double x, double foot) {
             EXPECT_GT(x, 3.0);
             // A loose lower bound: the ramp starts at x = 1, so the line from 1.5 runs about 0.18
             // below its surface.
             EXPECT_GT(foot, (x - 1.5) * std::tan(glm::radians(20.0)));
         }},
        {"30 degree ramp: blocked",
         [](PsScene& s) { s.AddActor(StaticMeshActor(Ramp(1.0f, 30.0f), glm::vec3(0.0f)), Entity{}); },
         [](double x, double foot) {
             EXPECT_LT(x, 1.2);
             EXPECT_LT(foot, 0.15);
         }},
        {"trigger: walked through",
         [](PsScene& s) {
             s.AddActor(PhysicsAPI::CreateKinematicTriggerSphere(glm::vec3(2, 1, 0), glm::vec3(0.0f), 0.8f), Entity{});
         },
         [](double x, double foot) {
             EXPECT_NEAR(x, 5.0, 0.01);
             EXPECT_NEAR(foot, Skin, 0.01);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh scene for each row keeps one obstacle out of the next row's way; the fixture's
        // own scene is not used here.
        PsScene local;
        local.AddActor(Floor(), Entity{});
        row.build(local);
        auto c = local.CreateController(Height, Radius, glm::vec3(0, 1.06f, 0));
        for (int i = 0; i < 60; ++i) {
            c->Move(glm::vec3(5.0f * Step, Press, 0), 0.001f, Step);
            local.Simulate(Step);
        }
        row.check(c->GetPosition().x, c->GetFootPosition().y);
    }
}

TEST_F(ControllerScene, PushesADynamicBoxItWalksInto)
{
    auto box = DynamicBox(glm::vec3(0.25f), glm::vec3(1.5f, 0.25f, 0));
    scene.AddActor(box, Entity{});
    RunSteps(scene, 10);
    Walk(60);
    // A fixed box would stop the centre at 1.25 - 0.35 = 0.9, so passing 2.0 shows that the box
    // gave way.
    EXPECT_GT(box->GetGlobalPose().Position.x, 2.5f);
    EXPECT_GT(X(), 2.0);
}

TEST_F(ControllerScene, MovesWithoutGravityOfItsOwn)
{
    controller->SetPosition(glm::dvec3(0, 5, 0));
    for (int i = 0; i < 30; ++i) {
        controller->Move(glm::vec3(0.01f, 0, 0), 0.001f, Step);
        scene.Simulate(Step);
    }
    // Compared as exact doubles: 30 sideways moves in mid-air must not add the slightest fall.
    EXPECT_DOUBLE_EQ(controller->GetPosition().y, 5.0);
    EXPECT_NEAR(X(), 0.3, 1e-5);
    // Shorter than the minimum distance: no move at all.
    controller->Move(glm::vec3(0.0005f, 0, 0), 0.001f, Step);
    EXPECT_NEAR(X(), 0.3, 1e-5);
}

// Placing the controller is a teleport, not a move: what it lands against is
// pushed aside gently, not flung with the speed of the jump.
TEST_F(ControllerScene, SetPositionCarriesNoSpeed)
{
    auto box = DynamicBox(glm::vec3(0.25f), glm::vec3(10.5f, 0.25f, 0));
    scene.AddActor(box, Entity{});
    RunSteps(scene, 10);
    // At x = 10 the capsule's side reaches 10.3, which is 0.05 into the box. Read as a move, the
    // jump of 10 units in one step would be a speed of 600 units per second.
    controller->SetPosition(glm::dvec3(10.0, controller->GetPosition().y, 0.0));
    scene.Simulate(Step);
    EXPECT_LT(glm::length(box->GetLinearVelocity()), 2.0f);
}

TEST_F(ControllerScene, AMoveTooLargeToResolveLeavesItWhereItWas)
{
    const glm::dvec3 before = controller->GetPosition();
    for (const glm::vec3 displacement : {glm::vec3(1e30f, 0, 0), glm::vec3(0, -1e30f, 0)}) {
        SCOPED_TRACE(displacement.x);
        TestSupport::LogCapture log;
        controller->Move(displacement, 0.001f, Step);
        // Exact equality: a refused move may not shift the controller even slightly, and it has to
        // leave a warning in the log.
        EXPECT_EQ(controller->GetPosition(), before);
        EXPECT_FALSE(log.Warnings().empty());
    }
    Walk(6); // still a working controller
    EXPECT_NEAR(X(), before.x + 0.5, 0.01);
}

TEST_F(ControllerScene, ResizeKeepsTheBottom)
{
    const double foot = Foot(), centre = controller->GetPosition().y;
    controller->Resize(0.6f);
    EXPECT_NEAR(Foot(), foot, 1e-6);
    // The cylinder shrinks by 1.4 - 0.6 = 0.8, so the centre must drop by half of that for the
    // foot to stay.
    EXPECT_NEAR(controller->GetPosition().y, centre - 0.4, 1e-6);
    controller->Resize(0.0f); // refused
    EXPECT_FLOAT_EQ(controller->GetHeight(), 0.6f);
    controller->Resize(Height);
    EXPECT_NEAR(controller->GetPosition().y, centre, 1e-6);
}

TEST_F(ControllerScene, IsSeenByQueriesAtOnceAndCanBeLeftOut)
{
    controller->Move(glm::vec3(2, 0, 0), 0.001f, Step); // no step in between
    const glm::vec3 centre(controller->GetPosition());
    EXPECT_NEAR(centre.x, 2.0f, 1e-4f);

    // 2 units tall in all: a ray from above meets its top 1 above the centre.
    auto hits = scene.Raycast(centre + glm::vec3(0, 5, 0), glm::vec3(0, -1, 0), 10.0f);
    ASSERT_GE(hits.size(), 2u);
    EXPECT_EQ(hits[0].Controller, controller.get());
    EXPECT_EQ(hits[0].Entity, Entity{});
    EXPECT_NEAR(hits[0].Position.y, centre.y + 1.0f, 1e-4f);

    // The ground test: from the centre down to 0.11 below the bottom.
    const float reach = 1.0f + 0.11f;
    // The ray starts inside the capsule at y = 1.05 and ends at -0.06, just past the floor.
    hits = scene.Raycast(centre, glm::vec3(0, -1, 0), reach);
    ASSERT_EQ(hits.size(), 2u); // its own capsule (at 0) and the floor
    EXPECT_EQ(hits[0].Distance, 0.0f);
    EXPECT_EQ(scene.Raycast(centre, glm::vec3(0, -1, 0), reach, controller.get()).size(), 1u);

    EXPECT_TRUE(scene.OverlapCapsule(centre, 0.3f, 0.1f));
    // The probe reaches at most 0.4 from the centre, well clear of the floor, so the controller is
    // the one thing it can meet.
    EXPECT_FALSE(scene.OverlapCapsule(centre, 0.3f, 0.1f, controller.get()));
    EXPECT_FALSE(scene.OverlapCapsule(centre + glm::vec3(0, 2, 0), 0.3f, 0.1f));
}

TEST(PsCapsuleController, OutlivesItsSceneSafely)
{
    std::shared_ptr<PsCapsuleController> controller;
    {
        PsScene scene;
        controller = scene.CreateController(Height, Radius, glm::vec3(0.0f));
        EXPECT_EQ(controller->GetScene(), &scene);
    }
    EXPECT_EQ(controller->GetScene(), nullptr);
    // Without a scene there is nothing to collide with, so the whole displacement is applied.
    controller->Move(glm::vec3(1, 0, 0), 0.001f, Step);
    controller->Resize(0.6f);
    EXPECT_NEAR(controller->GetPosition().x, 1.0, 1e-6);
}

TEST(PsCapsuleController, ClimbsOutOfTheFloorItWasPlacedIn)
{
    for (float sunk : {0.05f, 0.25f}) {
        SCOPED_TRACE(sunk);
        PsScene scene;
        scene.AddActor(Floor(), Entity{});
        auto controller = scene.CreateController(Height, Radius, glm::vec3(0, 1.0f - sunk, 0));
        // The foot starts below the floor by the sunk depth. Three moves must lift it to the skin
        // in spite of the press, and still carry it 3 * 0.05 = 0.15 sideways.
        for (int i = 0; i < 3; ++i)
            controller->Move(glm::vec3(0.05f, Press, 0), 0.001f, Step);
        EXPECT_NEAR(controller->GetFootPosition().y, Skin, 0.01);
        EXPECT_NEAR(controller->GetPosition().x, 0.15, 0.01);
    }
}
