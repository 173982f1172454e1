#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

namespace Engine::Physics {

// Cooked collision data. Both kinds own copies of what they were cooked from,
// so the mesh asset may reload or go away while colliders still use them. They
// are handed out as std::shared_ptr: every shape made from one keeps it alive,
// and it is freed with its last shape (or with the collision mesh that cached
// it, whichever goes later).

// A triangle mesh with one bounding-volume tree, shared by every shape that
// uses it; each shape scales it without rebuilding the tree.
class PsTriangleMesh {
public:
    struct Impl;

    explicit PsTriangleMesh(std::unique_ptr<Impl> impl);
    ~PsTriangleMesh();
    PsTriangleMesh(const PsTriangleMesh&) = delete;
    PsTriangleMesh& operator=(const PsTriangleMesh&) = delete;

    uint32_t GetVertexCount() const;
    uint32_t GetTriangleCount() const;
    const std::vector<glm::vec3>& GetVertices() const;
    // Three indices per triangle.
    const std::vector<uint32_t>& GetIndices() const;

    Impl& GetImpl() { return *m_Impl; }

private:
    std::unique_ptr<Impl> m_Impl;
};

// A convex hull of at most 255 vertices.
class PsConvexMesh {
public:
    static constexpr uint32_t MaxVertices = 255;

    explicit PsConvexMesh(std::vector<glm::vec3> hullVertices);

    uint32_t GetVertexCount() const { return static_cast<uint32_t>(m_Vertices.size()); }
    const std::vector<glm::vec3>& GetVertices() const { return m_Vertices; }

private:
    std::vector<glm::vec3> m_Vertices;
};

} // namespace Engine::Physics
