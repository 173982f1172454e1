#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

namespace Engine::Physics {

class PsConvexMesh;
class PsTriangleMesh;

// The collision form of one mesh asset: a copy of its vertex positions and
// triangle indices, cooked into a convex or triangle mesh the first time physics
// asks for one. The asset shares it through std::shared_ptr.
//
// The cooked meshes are cached here and shared with every shape made from
// them. Cooking that fails (empty or broken input, a flat hull) is logged once
// and remembered: the copied data never changes, so asking again gives null
// again without cooking or logging anew.
class PsMesh {
public:
    PsMesh(const std::vector<glm::vec3>& vertices, const std::vector<uint32_t>& indices);
    ~PsMesh();

    // Null when the mesh cannot be cooked.
    std::shared_ptr<PsConvexMesh> GetConvexMesh();
    std::shared_ptr<PsTriangleMesh> GetTriangleMesh();

    // Copies of the lists this mesh was made from.
    std::vector<glm::vec3> GetVertices() const { return m_Vertices; }
    std::vector<uint32_t> GetIndices() const { return m_Indices; }

    uint32_t GetVertexCount() const { return m_VertexCount; }
    // Indices divided by three; a trailing incomplete triangle is not counted.
    uint32_t GetTriangleCount() const { return m_TriangleCount; }

private:
    uint32_t m_VertexCount = 0;
    uint32_t m_TriangleCount = 0;
    std::vector<glm::vec3> m_Vertices;
    std::vector<uint32_t> m_Indices;
    std::shared_ptr<PsTriangleMesh> m_TriangleMesh;
    std::shared_ptr<PsConvexMesh> m_ConvexMesh;
    bool m_TriangleMeshFailed = false;
    bool m_ConvexMeshFailed = false;
};

} // namespace Engine::Physics
