#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

namespace Engine::Physics::Internal {

// The vertices of the convex hull of the points, at most maxVertices of them,
// all taken from the points: grown from four far-apart points by adding the
// points that lie farthest beyond the faces of the hull so far, those that
// stand out most first. When the hull needs fewer than maxVertices corners, no
// point lies more than a thousandth of the diagonal of the points' box beyond
// the plane of any of its faces (so a step or boss on a face that stands out by
// more keeps its corners; one that stands out by less is left out). When the
// limit comes first (a round body), the corners are those that stood out most
// as they were added: 255 of them over a sphere leave points up to about 0.5 %
// of that diagonal outside. Empty when the points span no volume (all within a
// hundred-thousandth of the diagonal of one plane, one line or one place);
// flatness, when given, then says why in words (see PointSpan). Time grows as
// n log n in the number of points, so a detailed mesh cooks about as fast as
// it is read.
std::vector<glm::vec3> ReducedConvexHull(const std::vector<glm::vec3>& points, uint32_t maxVertices,
                                         std::string* flatness = nullptr);

} // namespace Engine::Physics::Internal
