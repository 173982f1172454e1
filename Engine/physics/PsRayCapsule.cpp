#include "Engine/physics/PsRayCapsule.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace Engine::Physics {

namespace {

// Nearest t >= 0 at which origin + t direction meets the sphere, if any.
std::optional<float> RaySphere(const glm::vec3& origin, const glm::vec3& direction, const glm::vec3& centre,
                               float radius)
{
    const glm::vec3 offset = origin - centre;
    const float b = glm::dot(offset, direction);
    const float c = glm::dot(offset, offset) - radius * radius;
    const float discriminant = b * b - c;
    if (discriminant < 0.0f)
        return std::nullopt;
    const float t = -b - std::sqrt(discriminant);
    if (t < 0.0f)
        return std::nullopt;
    return t;
}

} // namespace

std::optional<PsRayCapsuleHit> RayCapsule(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                          const glm::vec3& centre, float radius, float halfHeight)
{
    // Inside: the distance from the axis segment is at most the radius.
    const float axisY = std::clamp(origin.y, centre.y - halfHeight, centre.y + halfHeight);
    if (glm::length(origin - glm::vec3(centre.x, axisY, centre.z)) <= radius)
        return PsRayCapsuleHit{origin, -direction, 0.0f};

    // The capsule is the union of its cylinder and two spheres; the ray
    // starts outside all three, so the first entry into any is the answer.
    std::optional<PsRayCapsuleHit> best;
    auto consider = [&](float t, const glm::vec3& normal) {
        if (t <= maxDistance && (!best || t < best->Distance))
            best = PsRayCapsuleHit{origin + direction * t, glm::normalize(normal), t};
    };

    const float a = direction.x * direction.x + direction.z * direction.z;
    if (a > 1e-12f) {
        const float ox = origin.x - centre.x, oz = origin.z - centre.z;
        const float b = ox * direction.x + oz * direction.z;
        const float c = ox * ox + oz * oz - radius * radius;
        const float discriminant = b * b - a * c;
        if (discriminant >= 0.0f) {
            const float t = (-b - std::sqrt(discriminant)) / a;
            const glm::vec3 point = origin + direction * t;
            if (t >= 0.0f && std::abs(point.y - centre.y) <= halfHeight)
                consider(t, glm::vec3(point.x - centre.x, 0.0f, point.z - centre.z));
        }
    }
    for (float side : {-1.0f, 1.0f}) {
        const glm::vec3 cap = centre + glm::vec3(0.0f, side * halfHeight, 0.0f);
        if (auto t = RaySphere(origin, direction, cap, radius))
            consider(*t, origin + direction * *t - cap);
    }
    return best;
}

} // namespace Engine::Physics
