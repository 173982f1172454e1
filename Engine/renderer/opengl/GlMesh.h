#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Engine/renderer/VertexLayout.h"
#include "Engine/renderer/opengl/GlVertexBuffer.h"
#include "Engine/renderer/opengl/Submesh.h"

namespace Engine::OpenGL {

// The GPU form of a mesh: one vertex buffer of interleaved floats and one
// submesh (index buffer) per OBJ shape.
class GlMesh {
public:
    GlMesh(const std::string& name, const std::vector<float>& vertices, const VertexLayout& layout);
    // A vertex buffer of vertexBytes that the caller fills part by part
    // through GetVertexBuffer()->SetData: a detailed mesh's vertices need not
    // be held whole in memory before they are uploaded.
    GlMesh(const std::string& name, uint32_t vertexBytes, const VertexLayout& layout);

    GlMesh(const GlMesh&) = delete;
    GlMesh& operator=(const GlMesh&) = delete;

    // A submesh drawing these indices of the shared vertex buffer.
    void AddSubmesh(const std::vector<uint32_t>& indices);

    const std::string& GetName() const { return m_Name; }
    const std::shared_ptr<GlVertexBuffer>& GetVertexBuffer() const { return m_VertexBuffer; }
    const VertexLayout& GetLayout() const { return m_Layout; }
    const std::vector<std::shared_ptr<Submesh>>& GetSubmeshes() const { return m_Submeshes; }

private:
    std::string m_Name;
    std::shared_ptr<GlVertexBuffer> m_VertexBuffer;
    VertexLayout m_Layout;
    std::vector<std::shared_ptr<Submesh>> m_Submeshes;
};

} // namespace Engine::OpenGL
