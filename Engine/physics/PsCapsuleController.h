#pragma once

#include <cstdint>
#include <memory>

#include <glm/vec3.hpp>

namespace Engine::Physics {

class PsMaterial;
class PsScene;
class PsWorld;

// What a move touched, as bits of the value Move returns.
enum PsControllerCollisionFlag : uint32_t {
    PsCollisionSides = 1u << 0,
    PsCollisionUp = 1u << 1,
    PsCollisionDown = 1u << 2,
};

// An upright capsule moved by its owner, not by the simulation: no gravity of
// its own, only the displacements it is given. Height is the cylinder part
// (the two half-sphere caps come on top), as for every capsule here.
//
// Made by PhysicsAPI::CreateCapsuleController (through PsScene::CreateController)
// and handed out as std::shared_ptr; the holder (the controller component)
// owns it, releasing the pointer takes it out of its scene. If the scene goes
// first the controller stays valid but no longer collides with anything.
class PsCapsuleController {
public:
    struct Settings {
        float ContactOffset = 0.05f;
        float StepOffset = 0.15f;
        // Cosine of the steepest walkable slope (25 degrees).
        float SlopeLimit = 0.906307787f;
    };

    struct Impl;

    PsCapsuleController(PsWorld& world, float height, float radius, const glm::dvec3& position,
                        std::shared_ptr<PsMaterial> material, const Settings& settings);
    ~PsCapsuleController();
    PsCapsuleController(const PsCapsuleController&) = delete;
    PsCapsuleController& operator=(const PsCapsuleController&) = delete;

    // Moves at once by a swept collide-and-slide: steps up ledges of up to
    // the step offset, walks up slopes up to the slope limit and not steeper
    // ones, stops a contact offset short of what it meets and pushes simulated
    // bodies it walks into. Trigger shapes do not block it. Returns the
    // PsControllerCollisionFlag bits of what it touched. A displacement
    // shorter than minDistance does not move it.
    uint32_t Move(const glm::vec3& displacement, float minDistance, float elapsedTime);

    // Changes the cylinder height keeping the bottom of the capsule in place.
    // A height of 0 or less (or not a number) is refused with a warning.
    void Resize(float height);

    // The centre of the capsule.
    glm::dvec3 GetPosition() const;
    // Puts the centre there without a sweep.
    void SetPosition(const glm::dvec3& position);
    // The lowest point of the capsule.
    glm::dvec3 GetFootPosition() const;

    float GetHeight() const;
    float GetRadius() const;
    const Settings& GetSettings() const;
    const std::shared_ptr<PsMaterial>& GetMaterial() const;

    // The scene the controller moves in, or null once that scene is gone.
    PsScene* GetScene() const;

    Impl& GetImpl() { return *m_Impl; }
    const Impl& GetImpl() const { return *m_Impl; }

private:
    std::unique_ptr<Impl> m_Impl;
};

} // namespace Engine::Physics
