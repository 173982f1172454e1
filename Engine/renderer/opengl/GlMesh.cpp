/*
 * Holds one vertex buffer and gives each submesh its own vertex array and index buffer over it.
 * The constructors set the buffer's layout, so it is in place before AddSubmesh attaches the
 * buffer.
 */
#include "Engine/renderer/opengl/GlMesh.h"

#include "Engine/renderer/opengl/GlIndexBuffer.h"
#include "Engine/renderer/opengl/GlVertexArray.h"

namespace Engine::OpenGL {

GlMesh::GlMesh(const std::string& name, const std::vector<float>& vertices, const VertexLayout& layout)
    : m_Name(name),
      m_VertexBuffer(std::make_shared<GlVertexBuffer>(vertices.data(),
                                                      static_cast<uint32_t>(vertices.size() * sizeof(float)))),
      m_Layout(layout)
{
    m_VertexBuffer->SetLayout(m_Layout);
}

// The null data pointer reserves the bytes without filling them.
GlMesh::GlMesh(const std::string& name, uint32_t vertexBytes, const VertexLayout& layout)
    : m_Name(name), m_VertexBuffer(std::make_shared<GlVertexBuffer>(nullptr, vertexBytes)), m_Layout(layout)
{
    m_VertexBuffer->SetLayout(m_Layout);
}

void GlMesh::AddSubmesh(const std::vector<uint32_t>& indices)
{
    // The indices are copied into the OpenGL buffer, so the caller's vector may go afterwards.
    auto indexBuffer = std::make_shared<GlIndexBuffer>(indices.data(), static_cast<uint32_t>(indices.size()));
    auto vertexArray = std::make_shared<GlVertexArray>();
    // Every submesh attaches the same buffer, so its indices count from the mesh's first vertex.
    vertexArray->AddVertexBuffer(m_VertexBuffer);
    vertexArray->SetIndexBuffer(indexBuffer);
    m_Submeshes.push_back(std::make_shared<Submesh>(std::move(vertexArray)));
}

} // namespace Engine::OpenGL
