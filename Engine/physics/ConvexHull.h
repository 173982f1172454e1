#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

namespace Engine::Physics::Internal {

// The vertices of the convex hull of the points, at most maxVertices of them,
// all taken from the points: the corners that stand out most, chosen one by one
// from outside the hull of those already chosen (a corner that stands out by
// less than a thousandth of the size is left out). Of more than some two
// thousand points only those farthest along as many directions spread over the
// sphere are candidates. Empty when the points span no volume. Time grows as
// n log n in the number of points, so a detailed mesh cooks about as fast as it
// is read.
std::vector<glm::vec3> ReducedConvexHull(const std::vector<glm::vec3>& points, uint32_t maxVertices);

} // namespace Engine::Physics::Internal
