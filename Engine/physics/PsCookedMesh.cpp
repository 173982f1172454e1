/*
 * Stores already cooked data and exposes its lists by const reference, so a caller's reference is
 * good only while the mesh lives.
 */
#include "Engine/physics/PsCookedMesh.h"

#include <btBulletCollisionCommon.h>

#include "Engine/physics/PhysicsInternal.h"

namespace Engine::Physics {

PsTriangleMesh::Impl::Impl() = default;
PsTriangleMesh::Impl::~Impl() = default; // the tree first: it reads the array

PsTriangleMesh::PsTriangleMesh(std::unique_ptr<Impl> impl) : m_Impl(std::move(impl)) {}
// Defined here, where Impl is a complete type, as destroying the unique_ptr requires.
PsTriangleMesh::~PsTriangleMesh() = default;

uint32_t PsTriangleMesh::GetVertexCount() const { return static_cast<uint32_t>(m_Impl->Vertices.size()); }
// Whole triangles only: 8 indices count as 2.
uint32_t PsTriangleMesh::GetTriangleCount() const { return static_cast<uint32_t>(m_Impl->Indices.size() / 3); }
const std::vector<glm::vec3>& PsTriangleMesh::GetVertices() const { return m_Impl->Vertices; }
const std::vector<uint32_t>& PsTriangleMesh::GetIndices() const { return m_Impl->Indices; }

PsConvexMesh::PsConvexMesh(std::vector<glm::vec3> hullVertices) : m_Vertices(std::move(hullVertices)) {}

} // namespace Engine::Physics
