// How physics poses come back into transforms: bodies that no movement drives
// follow their entity, and a child body's pose lands in its parent's frame.
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "Engine/physics/PhysicsAPI.h"
#include "Engine/physics/PsRigidActor.h"
#include "Engine/scene/Components.h"
#include "Engine/scene/Transform.h"
#include "SceneWorld.h"

using namespace Engine;
using namespace Engine::Component;

namespace {

class ScenePoseSyncTest : public SceneTests::LiveSceneFixture {};

} // namespace

// Without a movement component the entity leads: the step carries its transform to the body and
// must leave the transform's own numbers exactly as they were.
TEST_F(ScenePoseSyncTest, AKinematicBodyWithoutMovementFollowsItsTransform)
{
    Entity carrier = m_Scene->CreateEntity("Carried");
    // Made at the origin with no rotation, so the pose checked at the end can only come from the
    // transform.
    auto body = PhysicsAPI::CreateKinematicTriggerSphere({0.0f, 0.0f, 0.0f}, glm::vec3(0.0f), 0.5f);
    carrier.AddComponent<Component::Physics::RigidDynamicComponent>(body);
    auto& transform = carrier.GetComponent<Core::TransformComponent>();
    // Turned past half a turn, which Euler angles from a quaternion would not
    // give back as they were.
    transform.Translation = {1.0f, 2.0f, 3.0f};
    transform.Rotation = {0.0f, 4.0f, 0.0f};
    Step();
    EXPECT_EQ(transform.Translation, glm::vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(transform.Rotation, glm::vec3(0.0f, 4.0f, 0.0f));
    const auto pose = body->GetGlobalPose();
    EXPECT_NEAR(pose.Position.z, 3.0f, 1e-5f);
    // A quaternion and its negative describe the same rotation, so the sign of the dot product is
    // dropped. A size of 1 means that the rotations agree.
    EXPECT_NEAR(std::abs(glm::dot(pose.Rotation, glm::quat(transform.Rotation))), 1.0f, 1e-5f);
}

// A body with a movement component leads its entity, so its world pose has to be taken back
// through the parent's translation, rotation and scale.
TEST_F(ScenePoseSyncTest, AChildBodysPoseIsWrittenInItsParentsFrame)
{
    Entity parent = m_Scene->CreateEntity("Group");
    auto& group = parent.GetComponent<Core::TransformComponent>();
    group.Translation = {10.0f, 0.0f, 0.0f};
    group.Rotation = {0.0f, 0.7f, 0.0f};
    group.Scale = {2.0f, 2.0f, 2.0f};
    Entity child = m_Scene->CreateEntity("Child");
    child.AddComponent<Core::ParentComponent>(parent.GetEntityId());
    child.GetComponent<Core::TransformComponent>().Translation = {1.0f, 0.0f, 0.0f};
    // With this parent the child stands at x = 10 + 2 * cos(0.7), about 11.53, and z = -2 *
    // sin(0.7), about -1.29. Written back without conversion, those numbers would replace the
    // local (1, 0, 0).
    const auto world = GetWorldTransform(m_Scene->GetRegistry(), child.GetEntityId());
    auto body = PhysicsAPI::CreateKinematicTriggerSphere(world.Translation, world.Rotation, 0.5f);
    child.AddComponent<Component::Physics::RigidDynamicComponent>(body);
    // No translation and the rotation the body already has, so the step leaves the body in place
    // and any change in the transform comes from the conversion.
    child.AddComponent<Component::Physics::KinematicMovementComponent>(glm::vec3(0.0f), glm::quat(world.Rotation));
    Step();
    const auto& local = child.GetComponent<Core::TransformComponent>();
    EXPECT_NEAR(local.Translation.x, 1.0f, 1e-4f);
    EXPECT_NEAR(local.Translation.y, 0.0f, 1e-4f);
    EXPECT_NEAR(local.Translation.z, 0.0f, 1e-4f);
    EXPECT_NEAR(local.Rotation.y, 0.0f, 1e-4f);
    // The world transform is worked out again from the written local values, which shows that both
    // directions agree.
    const auto after = GetWorldTransform(m_Scene->GetRegistry(), child.GetEntityId());
    EXPECT_NEAR(after.Translation.x, world.Translation.x, 1e-4f);
    EXPECT_NEAR(after.Translation.z, world.Translation.z, 1e-4f);
}

// Works on a bare registry, without a scene or physics, so only the transform arithmetic is
// tested.
TEST(SetWorldPose, InvertsTheWorldTransformAndIgnoresAFlatParent)
{
    Registry registry;
    const EntityId parent = registry.Create();
    registry.Emplace<Core::TransformComponent>(parent);
    auto& group = registry.Get<Core::TransformComponent>(parent);
    group.Translation = {1.0f, 2.0f, 3.0f};
    group.Rotation = {0.3f, 0.2f, 0.1f};
    // A different scale on each axis makes the order matter. The offset from the parent, (4, -1,
    // 2) - (1, 2, 3) = (3, -3, -1), has to be turned back before each axis is divided by its own
    // scale.
    group.Scale = {1.0f, 2.0f, 0.5f};
    const EntityId child = registry.Create();
    registry.Emplace<Core::TransformComponent>(child);
    registry.Emplace<Core::ParentComponent>(child, parent);

    SetWorldPose(registry, child, {4.0f, -1.0f, 2.0f}, {0.5f, 0.25f, 0.0f});
    const auto world = GetWorldTransform(registry, child);
    EXPECT_NEAR(world.Translation.x, 4.0f, 1e-5f);
    EXPECT_NEAR(world.Translation.y, -1.0f, 1e-5f);
    EXPECT_NEAR(world.Translation.z, 2.0f, 1e-5f);
    EXPECT_NEAR(world.Rotation.x, 0.5f, 1e-6f);
    EXPECT_NEAR(world.Rotation.y, 0.25f, 1e-6f);

    // A parent flattened to nothing has no frame to place in: the translation stays.
    registry.Get<Core::TransformComponent>(parent).Scale = {0.0f, 1.0f, 1.0f};
    // Kept by value, since a reference would follow the change it is meant to detect. A single
    // zero axis is enough to leave the parent without an inverse, even though y and z are still 1.
    const glm::vec3 before = registry.Get<Core::TransformComponent>(child).Translation;
    SetWorldPose(registry, child, {9.0f, 9.0f, 9.0f}, {0.0f, 0.0f, 0.0f});
    EXPECT_EQ(registry.Get<Core::TransformComponent>(child).Translation, before);

    // Without a parent the values go in as they are.
    const EntityId root = registry.Create();
    registry.Emplace<Core::TransformComponent>(root);
    SetWorldPose(registry, root, {7.0f, 8.0f, 9.0f}, {0.1f, 0.2f, 0.3f});
    EXPECT_EQ(registry.Get<Core::TransformComponent>(root).Translation, glm::vec3(7.0f, 8.0f, 9.0f));
}
