#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

namespace Engine::Physics::Internal {

// The vertices of the convex hull of the points, at most maxVertices of them:
// all the hull's corners when it has that few (but those that stand out from
// the others by less than a thousandth of the size), otherwise the corners that
// stand out most from the hull of those already chosen. Empty when the points
// span no volume. Time grows as n log n in the number of points, so a detailed
// mesh cooks about as fast as its vertex list is read.
std::vector<glm::vec3> ReducedConvexHull(const std::vector<glm::vec3>& points, uint32_t maxVertices);

} // namespace Engine::Physics::Internal
