/*
 * Checks how scene components own their physics objects: materials, capsule controllers and rigid
 * actors. Adding a component makes the object or joins it to the physics scene, updating it
 * applies changed fields, and removing it or ending the scene lets the object go. Weak pointers
 * and use counts show who still holds an object, so where a test keeps a shared pointer of its own
 * decides which count it expects.
 */
#include <memory>

#include <gtest/gtest.h>

#include "Engine/physics/PhysicsAPI.h"
#include "Engine/physics/PsCapsuleController.h"
#include "Engine/physics/PsMaterial.h"
#include "Engine/physics/PsRigidActor.h"
#include "Engine/physics/PsScene.h"
#include "Engine/physics/PsShape.h"
#include "Engine/scene/Components.h"
#include "SceneFixture.h"
#include "support/LogCapture.h"

using namespace Engine;
using namespace Engine::Component::Physics;
using Engine::Component::Core::TransformComponent;

namespace {

class ScenePhysicsTest : public SceneTests::SceneFixture {};

} // namespace

TEST_F(ScenePhysicsTest, PhysicsMaterialIsMadeChangedInPlaceAndReleased)
{
    Entity e = m_Scene->CreateEntity("Floor");
    // Copies the shared pointer out of the component, so the material can still be inspected after
    // later changes and outlives the component's removal.
    const auto material = e.AddComponent<PhysicsMaterialComponent>().Material;
    ASSERT_TRUE(material);
    EXPECT_EQ(material->GetStaticFriction(), 0.3f);
    EXPECT_EQ(material->GetDynamicFriction(), 0.5f);
    EXPECT_EQ(material->GetRestitution(), 0.5f);

    auto& component = e.GetComponent<PhysicsMaterialComponent>();
    component.StaticFriction = 0.9f;
    component.DynamicFriction = 0.8f;
    component.Restitution = 0.1f;
    // Applies the edited fields to the material that already exists. The pointer must stay the
    // same, or anything else holding the material would keep the old friction and restitution.
    e.UpdateComponent<PhysicsMaterialComponent>();
    EXPECT_EQ(e.GetComponent<PhysicsMaterialComponent>().Material, material);
    EXPECT_EQ(material->GetStaticFriction(), 0.9f);
    EXPECT_EQ(material->GetDynamicFriction(), 0.8f);
    EXPECT_EQ(material->GetRestitution(), 0.1f);

    // A weak pointer adds nothing to the count, so the count of 1 after the removal is the local
    // copy alone.
    const std::weak_ptr<Physics::PsMaterial> watch = material;
    e.RemoveComponent<PhysicsMaterialComponent>();
    EXPECT_EQ(watch.use_count(), 1); // only this test's copy is left
}

TEST_F(ScenePhysicsTest, CharacterControllerIsStandingAtTheLocalTranslation)
{
    Entity parent = m_Scene->CreateEntity("Ship");
    // The offset tells local from world placement: in world space the hero would stand at (101, 2,
    // 3), but the controller is expected at (1, 2, 3).
    parent.GetComponent<TransformComponent>().Translation = {100, 0, 0};
    Entity hero = m_Scene->CreateEntity("Hero");
    hero.AddComponent<Component::Core::ParentComponent>(parent.GetEntityId());
    hero.GetComponent<TransformComponent>().Translation = {1, 2, 3};

    auto& added = hero.AddComponent<CharacterControllerComponent>();
    EXPECT_FALSE(added.Active);
    ASSERT_TRUE(added.Controller);
    const auto first = added.Controller;
    // The controller's height is the cylinder between the caps, which is the standing height less
    // two radii: 2.0 - 2 * 0.3 = 1.4.
    EXPECT_FLOAT_EQ(first->GetHeight(), 1.4f);
    EXPECT_FLOAT_EQ(first->GetRadius(), 0.3f);
    EXPECT_EQ(glm::vec3(first->GetPosition()), glm::vec3(1, 2, 3));

    // Update remakes it from the current fields at the current local
    // translation, standing even while crouching, and changes no field.
    auto& component = hero.GetComponent<CharacterControllerComponent>();
    component.StandingHeight = 3.0f;
    component.Radius = 0.5f;
    component.Crouching = true;
    hero.GetComponent<TransformComponent>().Translation = {4, 5, 6};
    // The old controller is still held by the local copy, so after the remake its count must be
    // exactly 1, which shows that the component and the scene let go of it.
    const std::weak_ptr<Physics::PsCapsuleController> watchFirst = first;
    hero.UpdateComponent<CharacterControllerComponent>();
    const auto& remade = hero.GetComponent<CharacterControllerComponent>();
    ASSERT_TRUE(remade.Controller);
    EXPECT_NE(remade.Controller, first);
    // 3.0 - 2 * 0.5 = 2.0, worked out from the standing height although Crouching is set.
    EXPECT_FLOAT_EQ(remade.Controller->GetHeight(), 2.0f);
    EXPECT_FLOAT_EQ(remade.Controller->GetRadius(), 0.5f);
    EXPECT_EQ(glm::vec3(remade.Controller->GetPosition()), glm::vec3(4, 5, 6));
    EXPECT_TRUE(remade.Crouching);
    EXPECT_EQ(remade.StandingHeight, 3.0f);
    EXPECT_EQ(watchFirst.use_count(), 1);

    // No shared copy of the second controller is taken here, so removing the component has to
    // destroy it outright.
    const std::weak_ptr<Physics::PsCapsuleController> watchSecond = remade.Controller;
    hero.RemoveComponent<CharacterControllerComponent>();
    EXPECT_TRUE(watchSecond.expired());
}

TEST_F(ScenePhysicsTest, CharacterControllerThatCannotBeMadeStaysNull)
{
    struct Case {
        const char* Name;
        float StandingHeight, Radius;
        bool RemoveTransform;
    };
    // Each row breaks one precondition and keeps the others valid. In the last one 0.6 - 2 * 0.3
    // leaves a cylinder of height 0, so the limit itself is refused as well.
    const Case cases[] = {
        {"no transform", 2.0f, 0.3f, true},
        {"zero radius", 2.0f, 0.0f, false},
        {"standing height within the caps", 0.6f, 0.3f, false},
    };
    for (const Case& c : cases) {
        Entity e = m_Scene->CreateEntity(c.Name);
        if (c.RemoveTransform)
            e.RemoveComponent<TransformComponent>();
        CharacterControllerComponent settings;
        settings.StandingHeight = c.StandingHeight;
        settings.Radius = c.Radius;
        // A new capture for each case, so a warning from an earlier row cannot satisfy this one.
        TestSupport::LogCapture log;
        EXPECT_FALSE(e.AddComponent<CharacterControllerComponent>(settings).Controller) << c.Name;
        EXPECT_FALSE(log.Warnings().empty()) << c.Name;
        // The cause has not been mended, so a second attempt through the update must also end with
        // a null controller and not fail in some other way.
        e.UpdateComponent<CharacterControllerComponent>();
        EXPECT_FALSE(e.GetComponent<CharacterControllerComponent>().Controller) << c.Name;
        e.Destroy();
    }
}

TEST_F(ScenePhysicsTest, RigidActorsJoinAndLeaveThePhysicsSceneAndAreReleased)
{
    Physics::PsScene& physics = m_Scene->GetPhysicsScene();
    Entity ball = m_Scene->CreateEntity("Ball");
    Entity wall = m_Scene->CreateEntity("Wall");
    // Both actors are made outside the scene and handed over. The test keeps its own pointers at
    // first, to look the actors up and to compare the two ways of letting go.
    auto dynamic = PhysicsAPI::CreateRigidDynamic({0, 5, 0}, {0, 0, 0});
    auto fixed = PhysicsAPI::CreateRigidStatic({0, 0, 0}, {0, 0, 0});
    ball.AddComponent<RigidDynamicComponent>(dynamic);
    wall.AddComponent<RigidComponent>(fixed);
    EXPECT_TRUE(physics.HasActor(dynamic.get()));
    // The physics scene maps an actor back to its entity.
    EXPECT_EQ(physics.GetEntity(dynamic.get()), ball);
    EXPECT_EQ(physics.GetEntity(fixed.get()), wall);

    const std::weak_ptr<Physics::PsRigidDynamic> watch = dynamic;
    dynamic.reset(); // the component is now its only holder besides the scene
    ball.RemoveComponent<RigidDynamicComponent>();
    EXPECT_TRUE(watch.expired());

    // An actor its maker still holds leaves the scene and lives on.
    wall.RemoveComponent<RigidComponent>();
    EXPECT_FALSE(physics.HasActor(fixed.get()));
    EXPECT_EQ(fixed->GetScene(), nullptr);
    // A count of 1 shows that neither the component nor the physics scene kept a reference.
    EXPECT_EQ(fixed.use_count(), 1);
}

TEST_F(ScenePhysicsTest, TriggerContactsReachTheSceneEventSink)
{
    Entity trigger = m_Scene->CreateEntity("Trigger");
    trigger.AddComponent<RigidDynamicComponent>(PhysicsAPI::CreateKinematicTriggerSphere({0, 0, 0}, {0, 0, 0}, 1.0f));
    Entity box = m_Scene->CreateEntity("Box");
    // The centres are 0.5 apart and the radii add up to 1.25, so the two spheres overlap from the
    // start and a single step is enough to report the contact.
    auto body = PhysicsAPI::CreateRigidDynamic({0, 0.5f, 0}, {0, 0, 0});
    body->AttachShape(PhysicsAPI::CreateSphereShape(0.25f));
    box.AddComponent<RigidDynamicComponent>(body);
    m_Scene->GetPhysicsScene().Simulate(1.0f / 60.0f);
    // One overlapping pair gives one event, not one for each of its two actors.
    EXPECT_EQ(m_EventsSeen, 1);
}

TEST_F(ScenePhysicsTest, SceneEndLeavesNothingInThePhysicsWorld)
{
    std::weak_ptr<Physics::PsRigidActor> actor;
    std::weak_ptr<Physics::PsCapsuleController> controller;
    std::weak_ptr<Physics::PsMaterial> material;
    // Declared outside the block so that it outlives the scene. It stands for an actor that the
    // game goes on holding.
    auto heldByGame = PhysicsAPI::CreateRigidDynamic({0, 0, 0}, {0, 0, 0});
    {
        Entity a = m_Scene->CreateEntity("A");
        auto body = PhysicsAPI::CreateRigidDynamic({0, 1, 0}, {0, 0, 0});
        actor = body;
        // Moved, not copied, so that the test keeps no reference that would hold the actor alive
        // past the scene.
        a.AddComponent<RigidDynamicComponent>(std::move(body));
        Entity b = m_Scene->CreateEntity("B");
        controller = b.AddComponent<CharacterControllerComponent>().Controller;
        material = b.AddComponent<PhysicsMaterialComponent>().Material;
        m_Scene->CreateEntity("C").AddComponent<RigidComponent>(heldByGame);
    }
    // Shows that the objects outlive the block while the scene exists. Without this, finding them
    // expired later would not prove that the scene's end released them.
    ASSERT_FALSE(actor.expired());
    ASSERT_FALSE(controller.expired());
    m_Scene.reset();
    EXPECT_TRUE(actor.expired());
    EXPECT_TRUE(controller.expired());
    EXPECT_TRUE(material.expired());
    // The actor must be detached as well as kept, since the physics scene it belonged to is gone.
    EXPECT_EQ(heldByGame->GetScene(), nullptr);
    EXPECT_EQ(heldByGame.use_count(), 1);
}

TEST_F(ScenePhysicsTest, DuplicateMakesItsOwnPhysicsObjects)
{
    Entity source = m_Scene->CreateEntity("Player");
    source.GetComponent<TransformComponent>().Translation = {2, 0, 0};
    auto& material = source.AddComponent<PhysicsMaterialComponent>();
    // Differs from the default of 0.5, so the copy's material can show 0.2 only if it was made
    // with the source's values.
    material.Restitution = 0.2f;
    source.UpdateComponent<PhysicsMaterialComponent>();
    auto& controller = source.AddComponent<CharacterControllerComponent>();
    // Points at the source itself. The duplicate must keep this identifier as it is and not turn
    // it towards the copy.
    controller.Head = source.GetEntityId();
    controller.Jump = 3.0f;
    source.AddComponent<RigidComponent>(PhysicsAPI::CreateRigidStatic({0, 0, 0}, {0, 0, 0}));
    source.AddComponent<KinematicMovementComponent>(glm::vec3(1, 0, 0), glm::quat(1, 0, 0, 0));

    // Materials and controllers are made anew from the copied fields, whereas the rigid actor and
    // its kinematic movement are left out, so the copy shares no body with its source.
    const Entity copy = source.Duplicate();
    const auto& copiedMaterial = copy.GetComponent<PhysicsMaterialComponent>();
    ASSERT_TRUE(copiedMaterial.Material);
    EXPECT_NE(copiedMaterial.Material, source.GetComponent<PhysicsMaterialComponent>().Material);
    EXPECT_EQ(copiedMaterial.Material->GetRestitution(), 0.2f);
    const auto& copiedController = copy.GetComponent<CharacterControllerComponent>();
    ASSERT_TRUE(copiedController.Controller);
    EXPECT_NE(copiedController.Controller, source.GetComponent<CharacterControllerComponent>().Controller);
    EXPECT_EQ(copiedController.Head, source.GetEntityId());
    EXPECT_EQ(copiedController.Jump, 3.0f);
    EXPECT_EQ(glm::vec3(copiedController.Controller->GetPosition()), glm::vec3(2, 0, 0));
    EXPECT_FALSE(copy.HasComponent<RigidComponent>());
    EXPECT_FALSE(copy.HasComponent<KinematicMovementComponent>());
}
