#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

namespace Engine::Physics {

class PsCapsuleController;
class PsRigidActor;
class PsScene;

// A trigger that began or stopped touching something during a step.
struct PsTouchChange {
    PsRigidActor* Trigger = nullptr;
    // Exactly one of the two is set.
    PsRigidActor* OtherActor = nullptr;
    PsCapsuleController* OtherController = nullptr;
    bool Found = true;
    // Stable names of the two sides while they are in the world.
    uint64_t TriggerSerial = 0;
    uint64_t OtherSerial = 0;
};

// One hit of a ray: an actor or a controller.
struct PsWorldRayHit {
    PsRigidActor* Actor = nullptr;
    PsCapsuleController* Controller = nullptr;
    glm::vec3 Position{0.0f};
    glm::vec3 Normal{0.0f};
    float Distance = 0.0f;
};

// The simulated world under a physics scene: gravity (0, -9.81, 0), one fixed
// step per Step call on the calling thread. It shares the actors added to it
// (std::shared_ptr) and knows the controllers made in it; when it goes, it
// takes out and lets go what is still inside.
class PsWorld {
public:
    struct Impl;

    explicit PsWorld(PsScene* scene = nullptr);
    ~PsWorld();
    PsWorld(const PsWorld&) = delete;
    PsWorld& operator=(const PsWorld&) = delete;

    // False (with a warning) for a null actor or one in another world; true
    // when the actor is in this world afterwards (also when it already was).
    bool AddActor(const std::shared_ptr<PsRigidActor>& actor);
    // Takes the actor out, waking the bodies that touched it; pending touches
    // with it are forgotten. False when it was not in this world.
    bool RemoveActor(const PsRigidActor* actor);
    bool Contains(const PsRigidActor* actor) const;
    // Whether taking a body out wakes the bodies that touched it (on at
    // first). Off while everything leaves, when nothing is left to wake.
    void SetWakeOnRemove(bool wake);
    bool Contains(const PsCapsuleController* controller) const;
    // What a touch change's serial names, if it is still in this world; safe
    // after the object itself was freed.
    PsRigidActor* FindActor(uint64_t serial) const;
    PsCapsuleController* FindController(uint64_t serial) const;

    // One simulation step of the given length (seconds, above 0); returns the
    // touches of trigger shapes that were found or lost in it, in a stable
    // order (by trigger, then by what it touched, each in the order it came
    // into the world).
    std::vector<PsTouchChange> Step(float step);

    // Every hit of the ray from origin along direction (need not be unit) up
    // to maxDistance (a million units at most), nearest first. Trigger shapes
    // and shapes without the scene-query flag are not hit; a ray that starts
    // inside a controller hits it at distance 0. The ignored controller, when
    // given, is never hit.
    std::vector<PsWorldRayHit> Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                       const PsCapsuleController* ignore = nullptr) const;

    // Whether an upright capsule (radius, cylinder half-height) at centre
    // overlaps any non-trigger shape or controller other than the ignored one.
    bool OverlapCapsule(const glm::vec3& centre, float radius, float halfHeight,
                        const PsCapsuleController* ignore = nullptr) const;

    PsScene* GetScene() const;
    Impl& GetImpl() { return *m_Impl; }
    const Impl& GetImpl() const { return *m_Impl; }

private:
    std::unique_ptr<Impl> m_Impl;
};

} // namespace Engine::Physics
