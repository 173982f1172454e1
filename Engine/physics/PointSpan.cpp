#include "Engine/physics/PointSpan.h"

#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace Engine::Physics::Internal {

namespace {

std::string Vertices(size_t count)
{
    return std::to_string(count) + (count == 1 ? " vertex" : " vertices");
}

} // namespace

PointSpan SpanOf(const std::vector<glm::vec3>& points, const AxisExtremes& extremes)
{
    PointSpan span;
    if (points.empty()) {
        span.Flatness = "it has no vertices";
        return span;
    }
    if (points.size() == 1) {
        span.Flatness = "its 1 vertex is a single point";
        return span;
    }

    // Relative to the points' extent, so that a mesh modelled in millimetres
    // is judged as one modelled in metres.
    glm::vec3 lo = points[0], hi = points[0];
    for (const glm::vec3& p : points) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    const float tolerance = glm::length(hi - lo) * FlatTolerance;

    // The two farthest apart of the six extremes along the axes.
    std::uint32_t a = extremes[0], b = extremes[1];
    for (std::uint32_t i : extremes) {
        for (std::uint32_t j : extremes) {
            if (glm::length(points[i] - points[j]) > glm::length(points[a] - points[b])) {
                a = i;
                b = j;
            }
        }
    }
    const glm::vec3 axis = points[b] - points[a];
    // Written as "not above", here and below, so that a tolerance of 0 (all
    // points in one place) divides nothing by it.
    if (!(glm::length(axis) > tolerance)) {
        span.Flatness = "its " + Vertices(points.size()) + " all lie at one point";
        return span;
    }

    // The farthest from the line through them, then from the plane of the three.
    std::uint32_t c = a;
    float farthest = 0.0f;
    for (std::uint32_t i = 0; i < points.size(); ++i) {
        const float off = glm::length(glm::cross(axis, points[i] - points[a]));
        if (off > farthest) {
            farthest = off;
            c = i;
        }
    }
    if (!(farthest / glm::length(axis) > tolerance)) {
        span.Flatness = "its " + Vertices(points.size()) + " all lie on one line";
        return span;
    }
    if (points.size() < 4) {
        span.Flatness = "it has only " + Vertices(points.size()) + ", and a volume needs at least 4";
        return span;
    }
    const glm::vec3 normal = glm::normalize(glm::cross(axis, points[c] - points[a]));
    std::uint32_t d = a;
    farthest = 0.0f;
    for (std::uint32_t i = 0; i < points.size(); ++i) {
        const float off = std::abs(glm::dot(normal, points[i] - points[a]));
        if (off > farthest) {
            farthest = off;
            d = i;
        }
    }
    if (!(farthest > tolerance)) {
        span.Flatness = "its " + Vertices(points.size()) + " all lie in one plane";
        return span;
    }
    span.Corners = {a, b, c, d};
    return span;
}

} // namespace Engine::Physics::Internal
