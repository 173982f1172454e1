#pragma once

#include <cstdint>
#include <memory>

#include "Engine/renderer/opengl/GlVertexArray.h"

namespace Engine::OpenGL {

// One drawable piece of a GPU mesh: a vertex array over the mesh's shared
// vertex buffer and this piece's own index buffer. Submesh i of a mesh is
// drawn with material i.
class Submesh {
public:
    explicit Submesh(std::shared_ptr<GlVertexArray> vertexArray) : m_VertexArray(std::move(vertexArray)) {}

    const std::shared_ptr<GlVertexArray>& GetVertexArray() const { return m_VertexArray; }
    uint32_t GetIndexCount() const { return m_VertexArray->GetIndexBuffer()->GetCount(); }

private:
    std::shared_ptr<GlVertexArray> m_VertexArray;
};

} // namespace Engine::OpenGL
