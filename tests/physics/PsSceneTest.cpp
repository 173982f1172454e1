/*
 * Checks the scene and its actors from outside: stepping, resting contact, raycasts, materials,
 * kinematic targets, sleeping and ownership. Each test builds its own scene, adds actors with an
 * entity, steps it at 60 steps per second and compares poses, velocities or hits with values
 * worked out by hand. Actors are shared between the scene and the test, so several tests drop one
 * side's pointer to see what the other still holds. Changes made to an actor, shape or material
 * already in a scene are expected to show in later queries and steps.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "Engine/physics/PhysicsAPI.h"
#include "Engine/physics/PsCookedMesh.h"
#include "Engine/physics/PsMaterial.h"
#include "Engine/physics/PsMesh.h"
#include "Engine/physics/PsRigidActor.h"
#include "Engine/physics/PsScene.h"
#include "Engine/physics/PsShape.h"
#include "Engine/scene/Registry.h"
#include "PhysicsFixtures.h"

using namespace Engine;
using namespace Engine::Physics;
using namespace PhysicsTest;

TEST(PsScene, OneStepFromRestGivesGravityTimesTheStep)
{
    PsScene scene;
    auto ball = DynamicSphere(0.5f, glm::vec3(0, 10, 0));
    scene.AddActor(ball, Entity{});
    EXPECT_FLOAT_EQ(ball->GetMass(), 1.0f);
    scene.Simulate(Step);
    // Gravity is applied to the velocity in full within the step: 9.81 / 60 = 0.1635. The
    // tolerance is tight enough that even slight damping would fail.
    EXPECT_NEAR(ball->GetLinearVelocity().y, -9.81f / 60.0f, 1e-6f);
    EXPECT_FLOAT_EQ(ball->GetLinearVelocity().x, 0.0f);
}

TEST(PsScene, BodiesComeToRestOnTheFloorAtTheirTrueHeight)
{
    PsScene scene;
    scene.AddActor(Floor(), Entity{});
    // restY is the height of the body's centre once it has settled, not of its underside.
    struct Body {
        std::shared_ptr<PsRigidDynamic> actor;
        float restY;
    };
    // Each body starts a little above its place, and the stacked boxes 0.02 apart, so that they
    // have to land rather than begin in contact.
    const Body bodies[] = {
        {DynamicSphere(0.25f, glm::vec3(-3, 0.3f, 0)), 0.25f},
        {DynamicBox(glm::vec3(0.1f), glm::vec3(0, 0.12f, 0)), 0.1f}, // a 0.2 cube
        {DynamicBox(glm::vec3(0.5f), glm::vec3(3, 0.52f, 0)), 0.5f}, // a stack of three
        {DynamicBox(glm::vec3(0.5f), glm::vec3(3, 1.54f, 0)), 1.5f},
        {DynamicBox(glm::vec3(0.5f), glm::vec3(3, 2.56f, 0)), 2.5f},
    };
    for (const Body& body : bodies)
        scene.AddActor(body.actor, Entity{});
    RunSteps(scene, 240);
    for (const Body& body : bodies) {
        SCOPED_TRACE(body.restY);
        const glm::vec3 p = body.actor->GetGlobalPose().Position;
        // The same tolerance holds for the top of the stack, so gaps or overlaps at its three
        // contacts may not add up to more than 0.01.
        EXPECT_NEAR(p.y, body.restY, 0.01f);
        EXPECT_LT(glm::length(body.actor->GetLinearVelocity()), 0.05f);
    }
}

TEST(PsScene, OneTriangleMeshServesTwoScales)
{
    auto mesh = BoxMesh(glm::vec3(0.5f));
    auto plain = StaticMeshActor(mesh, glm::vec3(0, 0, 0));
    auto tall = StaticMeshActor(mesh, glm::vec3(5, 0, 0), glm::vec3(0.0f), glm::vec3(1, 3, 1));
    // The scale belongs to the shape, not to the mesh data, so both actors can point to one
    // triangle mesh.
    EXPECT_EQ(plain->GetShapes()[0]->GetTriangleMesh(), tall->GetShapes()[0]->GetTriangleMesh());

    PsScene scene;
    Registry registry;
    const Entity plainEntity{registry.Create(), &registry}, tallEntity{registry.Create(), &registry};
    scene.AddActor(plain, plainEntity);
    scene.AddActor(tall, tallEntity);

    struct Row {
        float x;
        float topY;
        Entity entity;
    };
    // Also a ray told to go as far as a float reaches.
    for (const float reach : {20.0f, std::numeric_limits<float>::max()}) {
        // The scale of 3 lifts the tall box's top from 0.5 to 1.5. On the longest ray a hit 9.5
        // away is only about 3e-38 of its length, yet the distance must still be right to 1e-4.
        for (const Row& row : {Row{0.0f, 0.5f, plainEntity}, Row{5.0f, 1.5f, tallEntity}}) {
            SCOPED_TRACE(testing::Message() << row.x << " reach " << reach);
            const auto hits = scene.Raycast(glm::vec3(row.x, 10, 0), glm::vec3(0, -1, 0), reach);
            ASSERT_EQ(hits.size(), 1u); // the nearest face of each mesh only
            EXPECT_NEAR(hits[0].Position.y, row.topY, 1e-4f);
            EXPECT_NEAR(hits[0].Distance, 10.0f - row.topY, 1e-4f);
            EXPECT_NEAR(hits[0].Normal.y, 1.0f, 1e-4f);
            EXPECT_EQ(hits[0].Entity, row.entity);
        }
    }
}

TEST(PsScene, CookedMeshesOutliveTheirAsset)
{
    PsScene scene;
    {
        // Both kinds of cooked data, triangles and convex hull, come from this one asset, which
        // ends with the block.
        auto mesh = BoxMesh(glm::vec3(0.5f));
        scene.AddActor(StaticMeshActor(mesh, glm::vec3(0.0f)), Entity{});
        auto hull = PhysicsAPI::CreateRigidDynamic(glm::vec3(3, 0, 0), glm::vec3(0.0f));
        hull->AttachShape(PhysicsAPI::CreateConvexMeshShape(mesh->GetConvexMesh(), glm::vec3(1.0f)));
        scene.AddActor(hull, Entity{});
    } // the asset and every other pointer are gone; the scene holds the actors
    scene.Simulate(Step);
    // The ray at x = 0 meets the triangle box; the hull, around x = 3, is exercised by the step
    // above.
    EXPECT_EQ(scene.Raycast(glm::vec3(0, 10, 0), glm::vec3(0, -1, 0), 20.0f).size(), 1u);
}

TEST(PsScene, MaterialsAverageAndChangesReachBuiltBodies)
{
    PsScene scene;
    auto floorMaterial = PhysicsAPI::CreateMaterial(0.5f, 0.5f, 0.0f);
    auto floor = PhysicsAPI::CreateRigidStatic(glm::vec3(0.0f), glm::vec3(0.0f));
    floor->AttachShape(PhysicsAPI::CreateTriangleMeshShape(QuadMesh(10.0f)->GetTriangleMesh(), glm::vec3(1.0f),
                                                           floorMaterial));
    scene.AddActor(floor, Entity{});

    auto ballMaterial = PhysicsAPI::CreateMaterial(0.5f, 0.5f, 1.0f);
    auto ball = PhysicsAPI::CreateRigidDynamic(glm::vec3(0, 1.25f, 0), glm::vec3(0.0f));
    ball->AttachShape(PhysicsAPI::CreateSphereShape(0.25f, ballMaterial));
    scene.AddActor(ball, Entity{});

    // Drops the ball so that its underside falls one metre, and returns the greatest height the
    // underside reaches after landing. Pose and velocity are both reset, so a second call starts
    // like the first.
    auto bounceHeight = [&] {
        ball->SetGlobalPose(PsTransform{glm::vec3(0, 1.25f, 0)});
        ball->SetLinearVelocity(glm::vec3(0.0f));
        float lowest = 10.0f, highestAfter = 0.0f;
        bool landed = false;
        // Two seconds are enough: the fall takes about 0.45 s and the rise to the top of the first
        // rebound about 0.23 s more.
        for (int i = 0; i < 120; ++i) {
            scene.Simulate(Step);
            const float y = ball->GetGlobalPose().Position.y - 0.25f;
            landed = landed || (y < 0.02f);
            lowest = std::min(lowest, y);
            // Heights count only once the ball has landed, or the start of the drop itself would
            // be the highest.
            if (landed)
                highestAfter = std::max(highestAfter, y);
        }
        return highestAfter;
    };
    // Restitution (1 + 0) / 2 = 0.5: a one-metre drop rebounds about a quarter
    // metre. The library's product (0) would not bounce at all.
    EXPECT_NEAR(bounceHeight(), 0.25f, 0.08f);
    // The ball is already in the scene, so the new value has to reach a body that was built with
    // the old one. The average is now (0 + 0) / 2 = 0.
    ballMaterial->SetRestitution(0.0f);
    EXPECT_LT(bounceHeight(), 0.03f);
}

TEST(PsScene, KinematicTargetIsReachedAtTheEndOfTheStep)
{
    PsScene scene;
    auto body = PhysicsAPI::CreateRigidDynamic(glm::vec3(0.0f), glm::vec3(0.0f));
    body->AttachShape(PhysicsAPI::CreateSphereShape(0.5f));
    PhysicsAPI::SetKinematic(body.get(), true);
    scene.AddActor(body, Entity{});

    body->SetKinematicTarget(PsTransform{glm::vec3(5, 5, 5)});
    body->SetKinematicTarget(PsTransform{glm::vec3(1, 2, 3)}); // the last one counts
    // Setting a target does not move the body; the pose changes in the next step.
    EXPECT_EQ(body->GetGlobalPose().Position, glm::vec3(0.0f));
    scene.Simulate(Step);
    const glm::vec3 p = body->GetGlobalPose().Position;
    EXPECT_NEAR(p.x, 1.0f, 1e-5f);
    EXPECT_NEAR(p.y, 2.0f, 1e-5f);
    EXPECT_NEAR(p.z, 3.0f, 1e-5f);
    // The velocity is the distance covered over the step: 3 units in 1/60 s is 180 units per
    // second.
    EXPECT_NEAR(body->GetLinearVelocity().z, 3.0f * 60.0f, 1e-2f);

    // With no target it stays; it is never put to sleep.
    RunSteps(scene, 300);
    EXPECT_NEAR(body->GetGlobalPose().Position.x, 1.0f, 1e-5f);
    EXPECT_FALSE(body->IsSleeping());
}

TEST(PsScene, KinematicBodiesPushSimulatedOnes)
{
    PsScene scene;
    scene.AddActor(Floor(), Entity{});
    auto box = DynamicBox(glm::vec3(0.25f), glm::vec3(0, 0.25f, 0));
    scene.AddActor(box, Entity{});
    auto pusher = PhysicsAPI::CreateKinematicMeshActor(BoxMesh(glm::vec3(0.5f)), glm::vec3(-2, 0.5f, 0),
                                                       glm::vec3(0.0f), glm::vec3(1.0f));
    scene.AddActor(pusher, Entity{});
    // The pusher goes from x = -2 to 1 in steps of 0.05. Its front face, 0.5 ahead, meets the
    // box's face at -0.25 after 25 steps and ends at 1.5, carrying the box along.
    for (int i = 1; i <= 60; ++i) {
        pusher->SetKinematicTarget(PsTransform{glm::vec3(-2.0f + 3.0f * i / 60.0f, 0.5f, 0)});
        scene.Simulate(Step);
    }
    EXPECT_GT(box->GetGlobalPose().Position.x, 0.6f);
}

TEST(PsScene, AddingTwiceKeepsTheLastEntityAndOneBody)
{
    PsScene scene;
    Registry registry;
    const Entity first{registry.Create(), &registry}, second{registry.Create(), &registry};
    auto ball = DynamicSphere(0.5f, glm::vec3(0.0f));
    scene.AddActor(ball, first);
    // Adding an actor again to its own scene replaces the entity; another scene must refuse it and
    // keep no record of it.
    scene.AddActor(ball, second);
    EXPECT_EQ(scene.GetEntity(ball.get()), second);
    EXPECT_EQ(ball->GetScene(), &scene);

    PsScene other;
    other.AddActor(ball, first); // refused: it is in a scene already
    EXPECT_EQ(ball->GetScene(), &scene);
    EXPECT_EQ(other.GetEntity(ball.get()), Entity{});

    scene.RemoveActor(ball.get());
    EXPECT_FALSE(scene.HasActor(ball.get()));
    EXPECT_EQ(scene.GetEntity(ball.get()), Entity{});
    // Removal ends the scene's share and the link back to it, while the test's own pointer keeps
    // the ball alive.
    EXPECT_EQ(ball->GetScene(), nullptr);
}

TEST(PsScene, RemovingAnActorWakesWhatRestedOnIt)
{
    PsScene scene;
    auto shelf = StaticMeshActor(BoxMesh(glm::vec3(1, 0.1f, 1)), glm::vec3(0, 1, 0));
    scene.AddActor(shelf, Entity{});
    auto box = DynamicBox(glm::vec3(0.2f), glm::vec3(0, 1.31f, 0));
    scene.AddActor(box, Entity{});
    RunSteps(scene, 400);
    // The test means nothing unless the box is asleep first, hence the assertion that stops here.
    ASSERT_TRUE(box->IsSleeping());

    scene.RemoveActor(shelf.get());
    // Checked before another step: the removal itself must wake the box, since a sleeping body
    // would go on hanging in the air.
    EXPECT_FALSE(box->IsSleeping());
    RunSteps(scene, 30);
    // Half a second of free fall is about 1.2 units, from 1.3 to well below the shelf's old
    // height.
    EXPECT_LT(box->GetGlobalPose().Position.y, 1.0f);
}

// Only the removed actor's own contacts are woken, and what left the scene
// before (here freed at once) is never touched again; with waking off, as at
// scene end, nothing is woken.
TEST(PsScene, RemovingAnActorWakesOnlyWhatTouchedIt)
{
    PsScene scene;
    auto shelfA = StaticMeshActor(BoxMesh(glm::vec3(1, 0.1f, 1)), glm::vec3(0, 1, 0));
    auto shelfB = StaticMeshActor(BoxMesh(glm::vec3(1, 0.1f, 1)), glm::vec3(5, 1, 0));
    // The two boxes on shelf A are 0.6 apart, so each touches the shelf but not the other.
    auto leaving = DynamicBox(glm::vec3(0.2f), glm::vec3(-0.5f, 1.31f, 0));
    auto onA = DynamicBox(glm::vec3(0.2f), glm::vec3(0.5f, 1.31f, 0));
    auto onB = DynamicBox(glm::vec3(0.2f), glm::vec3(5, 1.31f, 0));
    // The list needs one element type, hence the casts to the base. Its copies end with the loop,
    // so they do not keep the leaving box alive later.
    for (const auto& actor : {std::shared_ptr<PsRigidActor>(shelfA), std::shared_ptr<PsRigidActor>(shelfB),
                              std::shared_ptr<PsRigidActor>(leaving), std::shared_ptr<PsRigidActor>(onA),
                              std::shared_ptr<PsRigidActor>(onB)})
        scene.AddActor(actor, Entity{});
    RunSteps(scene, 400);
    ASSERT_TRUE(onA->IsSleeping());
    ASSERT_TRUE(onB->IsSleeping());

    scene.RemoveActor(leaving.get());
    leaving.reset(); // freed: the shelf's removal must not reach it
    EXPECT_TRUE(onA->IsSleeping()) << "it touched only the shelf";
    // Shelf A's contacts once included the freed box; now just the box still lying on it may be
    // woken.
    scene.RemoveActor(shelfA.get());
    EXPECT_FALSE(onA->IsSleeping());
    EXPECT_TRUE(onB->IsSleeping());

    scene.SetWakeOnRemove(false);
    scene.RemoveActor(shelfB.get());
    // Its shelf is gone, but with waking switched off the box stays asleep.
    EXPECT_TRUE(onB->IsSleeping());
}

TEST(PsScene, OwnershipAcrossRemovalAndSceneEnd)
{
    // A weak pointer watches the actor without owning it, so it shows when the last owner lets go.
    std::weak_ptr<PsRigidDynamic> onlyInScene;
    auto kept = DynamicSphere(0.5f, glm::vec3(0.0f));
    {
        PsScene scene;
        auto temporary = DynamicSphere(0.5f, glm::vec3(3, 0, 0));
        onlyInScene = temporary;
        scene.AddActor(temporary, Entity{});
        scene.AddActor(kept, Entity{});
        // From here on the scene is the sole owner of this ball.
        temporary.reset();
        EXPECT_FALSE(onlyInScene.expired()); // the scene shares it
        scene.Simulate(Step);
    }
    EXPECT_TRUE(onlyInScene.expired()); // freed with the scene
    EXPECT_EQ(kept->GetScene(), nullptr);
    kept->SetGlobalPose(PsTransform{glm::vec3(1.0f)}); // still a usable actor
    EXPECT_EQ(kept->GetGlobalPose().Position, glm::vec3(1.0f));
}

TEST(PsScene, ShapeFlagsDecideWhatCollidesAndWhatQueriesSee)
{
    PsScene scene;
    // A query-only ball: rays see it, bodies fall through it.
    auto ghost = PhysicsAPI::CreateRigidStatic(glm::vec3(0, 1, 0), glm::vec3(0.0f));
    // The pointer is kept so that the flag can be changed later, while the shape is in the scene.
    auto ghostShape = PhysicsAPI::CreateSphereShape(0.5f);
    PhysicsAPI::SetSimulationShape(ghostShape.get(), false);
    ghost->AttachShape(ghostShape);
    scene.AddActor(ghost, Entity{});
    auto falling = DynamicSphere(0.2f, glm::vec3(0, 2, 0));
    scene.AddActor(falling, Entity{});
    RunSteps(scene, 40);
    // A solid ghost would hold the ball at 1 + 0.5 + 0.2 = 1.7; a free fall of 40 steps covers
    // about 2.2 units and takes it below zero.
    EXPECT_LT(falling->GetGlobalPose().Position.y, 0.0f);
    // The ray ends at y = 1, short of the fallen ball, so its single hit is the ghost.
    EXPECT_EQ(scene.Raycast(glm::vec3(0, 5, 0), glm::vec3(0, -1, 0), 4.0f).size(), 1u);
    ghostShape->SetSceneQueryShape(false);
    EXPECT_TRUE(scene.Raycast(glm::vec3(0, 5, 0), glm::vec3(0, -1, 0), 4.0f).empty());

    // Two shapes on one actor, then one taken off again, while in the scene.
    auto pair = PhysicsAPI::CreateRigidStatic(glm::vec3(5, 0, 0), glm::vec3(0.0f));
    // The actor enters the scene with no shape at all; both shapes are attached afterwards and
    // must still reach queries.
    scene.AddActor(pair, Entity{});
    auto big = PhysicsAPI::CreateSphereShape(1.0f);
    pair->AttachShape(PhysicsAPI::CreateSphereShape(0.5f));
    pair->AttachShape(big);
    EXPECT_FALSE(pair->AttachShape(big)); // one actor per shape
    // The nearest hit from above gives the top of the larger sphere while it is attached; at(0)
    // throws if the ray meets nothing.
    auto top = [&] { return scene.Raycast(glm::vec3(5, 5, 0), glm::vec3(0, -1, 0), 10.0f).at(0).Position.y; };
    EXPECT_NEAR(top(), 1.0f, 1e-3f);
    pair->DetachShape(*big);
    EXPECT_EQ(big->GetActor(), nullptr);
    EXPECT_NEAR(top(), 0.5f, 1e-3f);
    // A step after the changes checks that the simulation copes with the rebuilt actor too.
    scene.Simulate(Step);
}

TEST(PsScene, KinematicTargetsWithoutAUsableRotationKeepTheLastOne)
{
    PsScene scene;
    // Starts turned by one radian about y, so that falling back to no rotation would not pass for
    // keeping the last one.
    auto body = PhysicsAPI::CreateKinematicMeshActor(BoxMesh(glm::vec3(0.5f)), glm::vec3(0.0f),
                                                     glm::vec3(0, 1.0f, 0), glm::vec3(1.0f));
    scene.AddActor(body, Entity{});
    const glm::quat before = body->GetGlobalPose().Rotation;
    // A zero quaternion has no length to normalise by, and the next target carries a NaN. In both
    // cases the position must still be followed.
    body->SetKinematicTarget(PsTransform{glm::vec3(1, 0, 0), glm::quat(0, 0, 0, 0)});
    scene.Simulate(Step);
    body->SetKinematicTarget(PsTransform{glm::vec3(2, 0, 0), glm::quat(std::nanf(""), 0, 0, 0)});
    scene.Simulate(Step);
    const PsTransform pose = body->GetGlobalPose();
    EXPECT_NEAR(pose.Position.x, 2.0f, 1e-5f);
    // A quaternion and its negative are the same rotation, hence the absolute value. Against no
    // rotation the result would be cos(0.5), about 0.88.
    EXPECT_NEAR(std::abs(glm::dot(pose.Rotation, before)), 1.0f, 1e-5f);
}
