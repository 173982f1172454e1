/*
 * Copies a mesh's geometry and cooks each collision form on first request, keeping either the
 * result or the fact that it failed.
 */
#include "Engine/physics/PsMesh.h"

#include "Engine/physics/PhysicsAPI.h"
#include "Engine/physics/PsCookedMesh.h"

namespace Engine::Physics {

PsMesh::PsMesh(const std::vector<glm::vec3>& vertices, const std::vector<uint32_t>& indices)
    : m_VertexCount(static_cast<uint32_t>(vertices.size())),
      m_TriangleCount(static_cast<uint32_t>(indices.size() / 3)),
      m_Vertices(vertices),
      m_Indices(indices)
{
}

PsMesh::~PsMesh() = default;

std::shared_ptr<PsConvexMesh> PsMesh::GetConvexMesh()
{
    // A null pointer alone cannot tell "not tried" from "failed"; the flag does.
    if (!m_ConvexMesh && !m_ConvexMeshFailed) {
        m_ConvexMesh = PhysicsAPI::CreateConvexMesh(*this);
        m_ConvexMeshFailed = !m_ConvexMesh;
    }
    return m_ConvexMesh;
}

std::shared_ptr<PsTriangleMesh> PsMesh::GetTriangleMesh()
{
    // Tracked apart from the hull: a mesh too flat for one can still be tried as triangles.
    if (!m_TriangleMesh && !m_TriangleMeshFailed) {
        m_TriangleMesh = PhysicsAPI::CreateTriangleMesh(*this);
        m_TriangleMeshFailed = !m_TriangleMesh;
    }
    return m_TriangleMesh;
}

} // namespace Engine::Physics
