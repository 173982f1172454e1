#pragma once

#include <map>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "Engine/core/events/Event.h"
#include "Engine/scene/Entity.h"

namespace Engine::Physics {

class PsCapsuleController;
class PsRigidActor;
class PsWorld;

struct PsRaycastHit {
    // Exactly one of the two is set.
    PsRigidActor* Actor = nullptr;
    PsCapsuleController* Controller = nullptr;
    // The actor's entity; null for controllers and unmapped actors.
    Engine::Entity Entity;
    glm::vec3 Position{0.0f};
    glm::vec3 Normal{0.0f};
    float Distance = 0.0f;
};

// The physics side of one scene: its simulated world, the entity each actor
// stands for, and the collision events of its triggers.
//
// Ownership: the scene shares each actor added to it (std::shared_ptr) until
// RemoveActor; when the scene goes it takes out and lets go every actor still
// in it, and controllers made in it stop colliding (they stay valid).
class PsScene {
public:
    PsScene();
    ~PsScene();
    PsScene(const PsScene&) = delete;
    PsScene& operator=(const PsScene&) = delete;

    // Receives every collision event; none is sent while it is empty.
    void SetEventCallback(EventCallback callback);

    // Puts the actor into the world and maps it to the entity. An actor that
    // is in already only gets the new entity. Null or another scene's actor is
    // refused with a warning.
    void AddActor(const std::shared_ptr<PsRigidActor>& actor, Entity entity);
    // Takes the actor out (waking what touched it) and forgets its entity and
    // its pending touches; the actor is not freed while others hold it.
    void RemoveActor(const PsRigidActor* actor);
    bool HasActor(const PsRigidActor* actor) const;
    // Whether RemoveActor wakes what touched the actor (on at first); the
    // scene turns it off when it ends and every actor leaves.
    void SetWakeOnRemove(bool wake);
    // The actor's entity; the null entity when it is not mapped.
    Entity GetEntity(const PsRigidActor* actor) const;

    // A capsule controller in this scene (cylinder height, then radius);
    // null with a warning for sizes of 0 or less.
    std::shared_ptr<PsCapsuleController> CreateController(float height, float radius, const glm::vec3& position);

    // One step of exactly this length, then one CollisionEvent per trigger
    // touch found or lost in it, sent before this returns. A touch is dropped
    // when one of its actors has left the scene meanwhile (an earlier handler
    // may remove one).
    void Simulate(float step);

    // Every hit along the ray, nearest first (see PsWorld::Raycast).
    std::vector<PsRaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                      const PsCapsuleController* ignore = nullptr) const;
    // Whether an upright capsule (radius, cylinder half-height) overlaps
    // anything but triggers and the ignored controller.
    bool OverlapCapsule(const glm::vec3& centre, float radius, float halfHeight,
                        const PsCapsuleController* ignore = nullptr) const;

    PsWorld& GetWorld() { return *m_World; }
    const PsWorld& GetWorld() const { return *m_World; }

private:
    std::map<const PsRigidActor*, Entity> m_Entities;
    EventCallback m_EventCallback;
    std::unique_ptr<PsWorld> m_World; // last: goes first, while the map still exists
};

} // namespace Engine::Physics
