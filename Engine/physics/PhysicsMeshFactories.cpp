// Cooking: collision meshes made from a mesh's copied positions and indices.

#include <algorithm>
#include <climits>

#include <btBulletCollisionCommon.h>
#include <BulletCollision/BroadphaseCollision/btQuantizedBvh.h>

#include "Engine/core/Log.h"
#include "Engine/physics/ConvexHull.h"
#include "Engine/physics/PhysicsAPI.h"
#include "Engine/physics/PhysicsInternal.h"
#include "Engine/physics/PsMesh.h"

namespace Engine {

using namespace Physics;

static_assert(sizeof(btScalar) == sizeof(float) && sizeof(glm::vec3) == 3 * sizeof(float),
              "cooking hands glm vectors to the library as they are");

namespace {

// The library's compressed triangle tree keeps a triangle's part and its index
// within the part in one int: MAX_NUM_PARTS_IN_BITS bits of part above the
// rest of 31 bits of index. A part of more triangles runs its indices into the
// part bits, and the tree then reads triangles of a part that does not exist
// (a crash in the first step over them). So a mesh goes to the library in
// parts of at most this many triangles each, every part indexing the one
// vertex list.
constexpr size_t TrianglesPerPart = size_t(1) << (31 - MAX_NUM_PARTS_IN_BITS);
constexpr size_t MostParts = size_t(1) << MAX_NUM_PARTS_IN_BITS;

bool AllFinite(const std::vector<glm::vec3>& points)
{
    for (const glm::vec3& p : points) {
        if (!Internal::IsFinite(p))
            return false;
    }
    return true;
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
    std::string flatness;
    std::vector<glm::vec3> hull = Internal::ReducedConvexHull(points, PsConvexMesh::MaxVertices, &flatness);
    if (!flatness.empty()) {
        ENGINE_WARN("PhysicsAPI: cannot cook a convex mesh: {0}", flatness);
        return nullptr;
    }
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
    // The library reads vertex counts and indices as int.
    if (impl->Vertices.size() > size_t(INT_MAX)) {
        ENGINE_WARN("PhysicsAPI: cannot cook a triangle mesh of {0} vertices: the physics indexes at most {1}",
                    impl->Vertices.size(), INT_MAX);
        return nullptr;
    }
    const size_t triangles = impl->Indices.size() / 3;
    if (triangles > TrianglesPerPart * MostParts) {
        ENGINE_WARN("PhysicsAPI: cannot cook a triangle mesh of {0} triangles: the physics indexes at most {1} "
                    "({2} parts of {3})",
                    triangles, TrianglesPerPart * MostParts, MostParts, TrianglesPerPart);
        return nullptr;
    }
    for (uint32_t index : impl->Indices) {
        if (index >= impl->Vertices.size()) {
            ENGINE_WARN("PhysicsAPI: cannot cook a triangle mesh: index {0} out of range ({1} vertices)", index,
                        impl->Vertices.size());
            return nullptr;
        }
    }

    impl->Array = std::make_unique<btTriangleIndexVertexArray>();
    for (size_t first = 0; first < triangles; first += TrianglesPerPart) {
        btIndexedMesh part;
        part.m_numTriangles = static_cast<int>(std::min(TrianglesPerPart, triangles - first));
        part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(impl->Indices.data() + 3 * first);
        part.m_triangleIndexStride = static_cast<int>(3 * sizeof(uint32_t));
        part.m_numVertices = static_cast<int>(impl->Vertices.size());
        part.m_vertexBase = reinterpret_cast<const unsigned char*>(impl->Vertices.data());
        part.m_vertexStride = static_cast<int>(sizeof(glm::vec3));
        impl->Array->addIndexedMesh(part, PHY_INTEGER);
    }
    impl->Tree = std::make_unique<btBvhTriangleMeshShape>(impl->Array.get(), true, true);
    return std::make_shared<PsTriangleMesh>(std::move(impl));
}

} // namespace Engine
