#pragma once

#include <optional>

#include <glm/vec3.hpp>

namespace Engine::Physics {

struct PsRayCapsuleHit {
    glm::vec3 Position{0.0f};
    glm::vec3 Normal{0.0f};
    float Distance = 0.0f;
};

// The first point where a ray (unit direction) meets an upright capsule
// within maxDistance. A ray that starts inside hits at distance 0 with the
// normal against the ray.
std::optional<PsRayCapsuleHit> RayCapsule(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                          const glm::vec3& centre, float radius, float halfHeight);

} // namespace Engine::Physics
