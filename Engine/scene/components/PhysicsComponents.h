#pragma once

#include <memory>
#include <utility>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "Engine/scene/EntityId.h"

namespace Engine::Physics {
class PsCapsuleController;
class PsMaterial;
class PsRigidActor;
class PsRigidDynamic;
class PsRigidStatic;
} // namespace Engine::Physics

// Physics objects are shared pointers: a component that owns one lets go of it
// when the component goes, after the scene's destroy handler has taken it out
// of the physics scene. Copies of these components never share what they own:
// duplication starts them empty and the construct handlers make new objects.
namespace Engine::Component::Physics {

// Material is made by the construct handler from the three values and changed
// in place by the update handler, so every collider shape using it follows.
struct PhysicsMaterialComponent {
    std::shared_ptr<Engine::Physics::PsMaterial> Material;
    float StaticFriction = 0.3f;
    float DynamicFriction = 0.5f;
    float Restitution = 0.5f;
};

// A static actor with a triangle-mesh shape of the entity's mesh.
struct StaticColliderComponent {
    std::shared_ptr<Engine::Physics::PsRigidStatic> Actor;
};

// A simulated actor with a convex shape of the entity's mesh; its pose is
// copied into the transform after each physics step.
struct DynamicConvexComponent {
    std::shared_ptr<Engine::Physics::PsRigidDynamic> Actor;
};

// An actor made by the code that adds the component; the scene puts it into
// and takes it out of the physics scene.
struct RigidComponent {
    std::shared_ptr<Engine::Physics::PsRigidActor> Actor;

    RigidComponent() = default;
    explicit RigidComponent(std::shared_ptr<Engine::Physics::PsRigidActor> actor) : Actor(std::move(actor)) {}
};

// As RigidComponent for a dynamic actor, whose pose is copied into the
// transform after each physics step.
struct RigidDynamicComponent {
    std::shared_ptr<Engine::Physics::PsRigidDynamic> Actor;

    RigidDynamicComponent() = default;
    explicit RigidDynamicComponent(std::shared_ptr<Engine::Physics::PsRigidDynamic> actor) : Actor(std::move(actor)) {}
};

// Moves a kinematic actor by Movement per second, turned to Rotation.
struct KinematicMovementComponent {
    glm::vec3 Movement{0.0f};
    glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};

    KinematicMovementComponent() = default;
    KinematicMovementComponent(const glm::vec3& movement, const glm::quat& rotation)
        : Movement(movement), Rotation(rotation)
    {
    }
};

// Controller is made (standing size, at the local translation) by the construct
// handler and remade by the update handler; it stays null, with a warning, for
// an entity without a transform or sizes the physics layer refuses, and every
// user skips a null controller.
struct CharacterControllerComponent {
    bool Active = false;
    EntityId Head = NullEntity; // gives the heading, receives mouse look
    std::shared_ptr<Engine::Physics::PsCapsuleController> Controller;
    float TranslationSpeed = 5.0f;  // units per second
    float RotationSpeed = 0.002f;   // radians per pixel of cursor movement
    float StandingHeight = 2.0f;    // whole capsule
    float CrouchingHeight = 1.2f;   // whole capsule
    float Radius = 0.3f;

    // Run-time state.
    glm::vec2 Mouse{0.0f};
    float Jump = 0.0f;
    bool Crouching = false;
    bool Running = false;
    bool Jumping = false;
    bool Moving = false;

    // Sizes the physics layer makes a capsule of: a positive radius and both
    // heights (whole capsules) above twice the radius.
    static bool IsBuildable(float standingHeight, float crouchingHeight, float radius)
    {
        const float diameter = 2.0f * radius;
        return radius > 0.0f && standingHeight > diameter && crouchingHeight > diameter;
    }
};

} // namespace Engine::Component::Physics
