/*
 * Checks how a Scene behaves with a running application and without one. With one, the viewport
 * takes the window's size and a physics contact travels from the simulation to the application's
 * layers; without one, the scene logs a message and falls back to a default width.
 */
#include <algorithm>
#include <memory>

#include <gtest/gtest.h>

#include "Engine/physics/PhysicsAPI.h"
#include "Engine/physics/PsRigidActor.h"
#include "Engine/physics/PsScene.h"
#include "Engine/physics/PsShape.h"
#include "Engine/scene/Components.h"
#include "Engine/scene/Scene.h"
#include "support/LogCapture.h"
#include "support/TestApplication.h"

using namespace Engine;
using Engine::Component::Physics::RigidDynamicComponent;

TEST(SceneApplication, DefaultSceneTakesTheWindowSizeAndSendsCollisionsDownTheLayers)
{
    TestSupport::TestApplication application;
    auto journal = std::make_shared<TestSupport::JournalLayer::Journal>();
    application.PushLayer(new TestSupport::JournalLayer("world", journal));

    auto scene = std::make_unique<Scene>();
    EXPECT_EQ(scene->GetViewportWidth(), TestSupport::TestApplication::Width);
    EXPECT_EQ(scene->GetViewportHeight(), TestSupport::TestApplication::Height);

    Entity trigger = scene->CreateEntity("Trigger");
    // The ball's centre is 0.5 from the trigger's and its radius 0.25, so it reaches only 0.75
    // into a sphere of radius 1 and overlaps from the very first step.
    trigger.AddComponent<RigidDynamicComponent>(PhysicsAPI::CreateKinematicTriggerSphere({0, 0, 0}, {0, 0, 0}, 1.0f));
    Entity ball = scene->CreateEntity("Ball");
    auto body = PhysicsAPI::CreateRigidDynamic({0, 0.5f, 0}, {0, 0, 0});
    body->AttachShape(PhysicsAPI::CreateSphereShape(0.25f));
    ball.AddComponent<RigidDynamicComponent>(body);
    scene->GetPhysicsScene().Simulate(1.0f / 60.0f);

    const std::string expected = "world:CollisionEvent: " + trigger.ToString() + ", " + ball.ToString();
    EXPECT_NE(std::find(journal->begin(), journal->end(), expected), journal->end());
    scene.reset();
}

TEST(SceneApplication, WithoutAnApplicationTheSceneSaysSoAndWorks)
{
    PhysicsAPI::Init();
    // The capture must exist before the scene, whose constructor logs the message.
    TestSupport::LogCapture log;
    Scene scene;
    EXPECT_EQ(scene.GetViewportWidth(), 1280u);
    EXPECT_EQ(log.Count("without an application"), 1);
    PhysicsAPI::Shutdown();
}
