#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

namespace Engine {

// A polygon's corners cut into triangles, each given by three corner numbers
// (from 0, in the corners' order), every one wound as the polygon is.
using PolygonTriangle = std::array<std::uint32_t, 3>;

// The polygon's corners projected onto the axis plane that most nearly faces
// its normal (found by Newell's method over all corners, so a face that is
// nearly flat or whose first corners lie on a line is placed right), as a
// list of 2-D points whose winding is the face's as seen from its front.
struct ProjectedPolygon {
    std::vector<std::array<double, 2>> Points;
    double TwiceArea = 0.0; // signed: positive when the points run counter-clockwise
};
ProjectedPolygon Project(const std::vector<glm::dvec3>& corners);

// Whether the fan from the first corner covers the polygon exactly: all its
// turns go one way (a straight corner or a repeated one turns neither way) and
// it turns once round, not twice as a five-pointed star drawn in one line
// does. A corner dented inwards by no more than a hundred-thousandth of the
// polygon's size counts as straight: the rounding of positions written with
// six decimals dents a circle of thousands of corners so, and the fan is then
// off by no more than the rounding. So that a long thin polygon dented by
// most of its width is not taken for one, the fan's triangles wound against
// the polygon may cover no more than that share of its area. A polygon whose
// signed area is 0 counts as convex (a bow-tie, say: no cut is right for it),
// as does one with a position that is not a finite number, which no cut makes
// right either (the loader names such positions).
// Takes time that grows with the corners.
bool IsConvex(const ProjectedPolygon& polygon);

// The fan from the first corner: (0, i, i + 1) for each i.
std::vector<PolygonTriangle> FanTriangles(std::size_t corners);

// Ear clipping: cuts off one corner at a time whose triangle is wound as the
// polygon and holds no other corner, so the triangles cover the polygon's area
// once and keep its winding, concave or not. Straight corners, repeated ones
// and zero-width spikes are dropped first, in one pass, without a triangle
// (they cover nothing). Only the corners that bend inwards can lie in an ear;
// they are kept in a grid over their own bounds, so a test looks at the few
// under the ear. Nothing when the cut would take more than `workPerCorner`
// tests a corner (a polygon that crosses itself has no right cut, and some
// tangled shapes would take time that grows with the square of the corners),
// or when the polygon's bounds are not finite numbers.
std::optional<std::vector<PolygonTriangle>> EarTriangles(const ProjectedPolygon& polygon, std::size_t workPerCorner);

} // namespace Engine
