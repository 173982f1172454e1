/*
 * Tests the points from the narrowest case to the widest and returns the phrase for the first that
 * fits. The plane is the fallback, reached without a test, so callers must pass only points
 * already known to span no volume.
 */
#include "Engine/physics/FlatPoints.h"

#include <algorithm>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace Engine::Physics::Internal {

namespace {

std::string Vertices(size_t count)
{
    return std::to_string(count) + (count == 1 ? " vertex" : " vertices");
}

} // namespace

std::string FlatPointsInWords(const std::vector<glm::vec3>& points)
{
    if (points.empty())
        return "it has no vertices";
    if (points.size() == 1)
        return "its 1 vertex is a single point";

    // As precise as the hull's own test: relative to the points' extent.
    glm::vec3 lo = points[0], hi = points[0];
    for (const glm::vec3& p : points) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    const float tolerance = glm::length(hi - lo) * 1e-5f;
    const glm::vec3& a = points[0];
    const auto far = std::max_element(points.begin(), points.end(), [&](const glm::vec3& p, const glm::vec3& q) {
        return glm::length(p - a) < glm::length(q - a);
    });
    const glm::vec3 axis = *far - a;
    // Identical points make both sides zero, so the comparison must include equality; past it the
    // axis has a length to divide by.
    if (glm::length(axis) <= tolerance)
        return "its " + Vertices(points.size()) + " all lie at one point";

    const bool onALine = std::all_of(points.begin(), points.end(), [&](const glm::vec3& p) {
        // The cross product's length over the axis length is the point's distance from the line
        // through a.
        return glm::length(glm::cross(axis, p - a)) / glm::length(axis) <= tolerance;
    });
    if (onALine)
        return "its " + Vertices(points.size()) + " all lie on one line";
    // Only three points off a line get here, since two always share one.
    if (points.size() < 4)
        return "it has only " + Vertices(points.size()) + ", and a volume needs at least 4";
    return "its " + Vertices(points.size()) + " all lie in one plane";
}

} // namespace Engine::Physics::Internal
