#pragma once

#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "Engine/physics/PsTransform.h"

namespace Engine::Physics {

class PsScene;
class PsShape;

// A rigid actor: a pose with the shapes attached to it. Made by the PhysicsAPI
// factories and handed out as std::shared_ptr; whoever holds the pointer (a
// component, the game code that made it) owns the actor, and a physics scene
// shares it while the actor is in that scene. It leaves its scene before it is
// freed, and a scene frees nothing that another owner still holds.
class PsRigidActor {
public:
    struct Impl;

    virtual ~PsRigidActor();
    PsRigidActor(const PsRigidActor&) = delete;
    PsRigidActor& operator=(const PsRigidActor&) = delete;

    bool IsStatic() const;

    // Shares the shape. Refused with a warning when the shape is null or
    // already attached to an actor.
    bool AttachShape(const std::shared_ptr<PsShape>& shape);
    void DetachShape(const PsShape& shape);
    const std::vector<std::shared_ptr<PsShape>>& GetShapes() const;

    PsTransform GetGlobalPose() const;
    // Moves the actor at once (a teleport: a kinematic actor gets no velocity).
    void SetGlobalPose(const PsTransform& pose);

    // The scene the actor is in, or null.
    PsScene* GetScene() const;

    Impl& GetImpl() { return *m_Impl; }
    const Impl& GetImpl() const { return *m_Impl; }

protected:
    PsRigidActor(bool isStatic, const PsTransform& pose);

    std::unique_ptr<Impl> m_Impl;
};

// An actor that never moves.
class PsRigidStatic : public PsRigidActor {
public:
    explicit PsRigidStatic(const PsTransform& pose);
};

// A moving actor: simulated with mass 1 and unit inertia, or kinematic
// (moved only by its targets, pushing simulated bodies, never asleep).
class PsRigidDynamic : public PsRigidActor {
public:
    explicit PsRigidDynamic(const PsTransform& pose);

    bool IsKinematic() const;
    void SetKinematic(bool kinematic);

    // Where a kinematic actor is at the end of the next step; the last target
    // set before a step wins. The step derives the actor's velocity from it,
    // so bodies it meets are pushed. Ignored with a warning for a simulated
    // actor.
    void SetKinematicTarget(const PsTransform& target);

    glm::vec3 GetLinearVelocity() const;
    // Ignored with a warning for a kinematic actor.
    void SetLinearVelocity(const glm::vec3& velocity, bool autowake = true);
    glm::vec3 GetAngularVelocity() const;
    void SetAngularVelocity(const glm::vec3& velocity, bool autowake = true);

    float GetMass() const;
    bool IsSleeping() const;
    void WakeUp();
};

} // namespace Engine::Physics
