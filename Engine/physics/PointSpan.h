#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

namespace Engine::Physics::Internal {

// Points that lie within this fraction of the diagonal of their box from one
// plane (or one line, or one place) span no volume: a hull of them would have
// no inside to collide with, and its faces no sound normals.
constexpr float FlatTolerance = 1e-5f;

// Whether points span a volume, and if so four of them that do.
struct PointSpan {
    // Indices of four points far apart whose tetrahedron holds the volume:
    // the two farthest apart of the extremes along the axes, the point
    // farthest from the line through them, and the one farthest from the
    // plane of those three. Meaningful only when the points span a volume.
    std::array<std::uint32_t, 4> Corners{};
    // Why the points span no volume, in words for a log line ("its 8 vertices
    // all lie at one point"); empty when they span one.
    std::string Flatness;

    bool SpansVolume() const { return Flatness.empty(); }
};

// The index of a point farthest along each axis direction, in the order -x,
// +x, -y, +y, -z, +z: whichever of equally far points the caller's search
// finds first.
using AxisExtremes = std::array<std::uint32_t, 6>;

// The one judgement of flatness, from which the convex hull takes its first
// corners, or its refusal and the words for it, so that they never disagree
// near the tolerance. The extremes are not looked at for fewer than two
// points. Linear in the number of points.
PointSpan SpanOf(const std::vector<glm::vec3>& points, const AxisExtremes& extremes);

} // namespace Engine::Physics::Internal
