// Cooking: collision meshes made from a mesh's copied positions and indices.

#include <cmath>

#include <btBulletCollisionCommon.h>

#include "Engine/core/Log.h"
#include "Engine/physics/ConvexHull.h"
#include "Engine/physics/FlatPoints.h"
#include "Engine/physics/PhysicsAPI.h"
#include "Engine/physics/PhysicsInternal.h"
#include "Engine/physics/PsMesh.h"

namespace Engine {

using namespace Physics;

static_assert(sizeof(btScalar) == sizeof(float) && sizeof(glm::vec3) == 3 * sizeof(float),
              "cooking hands glm vectors to the library as they are");

namespace {

bool AllFinite(const std::vector<glm::vec3>& points)
{
    for (const glm::vec3& p : points) {
        if (!Internal::IsFinite(p))
            return false;
    }
    return true;
}

// Whether at least four of the points span a volume, relative to their size:
// a hull of flat or collinear points has no inside to collide with.
bool SpansVolume(const std::vector<glm::vec3>& points)
{
    if (points.size() < 4)
        return false;
    glm::vec3 lo = points[0], hi = points[0];
    for (const glm::vec3& p : points) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    const float extent = glm::length(hi - lo);
    if (extent <= 0.0f)
        return false;
    const float tolerance = extent * 1e-5f;

    const glm::vec3& a = points[0];
    size_t far = 0;
    for (size_t i = 1; i < points.size(); ++i) {
        if (glm::length(points[i] - a) > glm::length(points[far] - a))
            far = i;
    }
    const glm::vec3 axis = points[far] - a;
    if (glm::length(axis) <= tolerance)
        return false;

    size_t off = 0;
    float offDistance = 0.0f;
    for (size_t i = 0; i < points.size(); ++i) {
        const float d = glm::length(glm::cross(axis, points[i] - a)) / glm::length(axis);
        if (d > offDistance) {
            offDistance = d;
            off = i;
        }
    }
    if (offDistance <= tolerance)
        return false;

    const glm::vec3 normal = glm::normalize(glm::cross(axis, points[off] - a));
    for (const glm::vec3& p : points) {
        if (std::abs(glm::dot(normal, p - a)) > tolerance)
            return true;
    }
    return false;
}

} // namespace

std::shared_ptr<PsConvexMesh> PhysicsAPI::CreateConvexMesh(const PsMesh& mesh)
{
    const std::vector<glm::vec3> points = mesh.GetVertices();
    if (points.empty()) {
        ENGINE_WARN("PhysicsAPI: cannot cook a convex mesh from no vertices");
        return nullptr;
    }
    if (!AllFinite(points)) {
        ENGINE_WARN("PhysicsAPI: cannot cook a convex mesh from vertices that are not numbers");
        return nullptr;
    }
    if (!SpansVolume(points)) {
        ENGINE_WARN("PhysicsAPI: cannot cook a convex mesh: {0}", Internal::FlatPointsInWords(points));
        return nullptr;
    }

    std::vector<glm::vec3> hull = Internal::ReducedConvexHull(points, PsConvexMesh::MaxVertices);
    if (hull.empty()) {
        ENGINE_WARN("PhysicsAPI: convex hull of {0} vertices failed", points.size());
        return nullptr;
    }
    return std::make_shared<PsConvexMesh>(std::move(hull));
}

std::shared_ptr<PsTriangleMesh> PhysicsAPI::CreateTriangleMesh(const PsMesh& mesh)
{
    auto impl = std::make_unique<PsTriangleMesh::Impl>();
    impl->Vertices = mesh.GetVertices();
    impl->Indices = mesh.GetIndices();
    impl->Indices.resize(size_t(mesh.GetTriangleCount()) * 3); // an incomplete last triangle is dropped

    if (impl->Vertices.empty() || impl->Indices.empty()) {
        ENGINE_WARN("PhysicsAPI: cannot cook a triangle mesh from {0} {1} and {2} {3}", impl->Vertices.size(),
                    impl->Vertices.size() == 1 ? "vertex" : "vertices", impl->Indices.size() / 3,
                    impl->Indices.size() / 3 == 1 ? "triangle" : "triangles");
        return nullptr;
    }
    if (!AllFinite(impl->Vertices)) {
        ENGINE_WARN("PhysicsAPI: cannot cook a triangle mesh from vertices that are not numbers");
        return nullptr;
    }
    for (uint32_t index : impl->Indices) {
        if (index >= impl->Vertices.size()) {
            ENGINE_WARN("PhysicsAPI: cannot cook a triangle mesh: index {0} out of range ({1} vertices)", index,
                        impl->Vertices.size());
            return nullptr;
        }
    }

    impl->Array = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(impl->Indices.size() / 3), reinterpret_cast<int*>(impl->Indices.data()),
        static_cast<int>(3 * sizeof(uint32_t)), static_cast<int>(impl->Vertices.size()),
        reinterpret_cast<btScalar*>(impl->Vertices.data()), static_cast<int>(sizeof(glm::vec3)));
    impl->Tree = std::make_unique<btBvhTriangleMeshShape>(impl->Array.get(), true, true);
    return std::make_shared<PsTriangleMesh>(std::move(impl));
}

} // namespace Engine
