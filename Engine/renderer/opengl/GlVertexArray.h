#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Engine/renderer/opengl/GlIndexBuffer.h"
#include "Engine/renderer/opengl/GlVertexBuffer.h"

namespace Engine::OpenGL {

// An OpenGL vertex array object over shared vertex buffers and one index
// buffer. Attribute locations follow the order in which buffers and their
// elements were added, across all buffers.
class GlVertexArray {
public:
    GlVertexArray();
    virtual ~GlVertexArray();

    GlVertexArray(const GlVertexArray&) = delete;
    GlVertexArray& operator=(const GlVertexArray&) = delete;

    virtual void Bind() const;
    // Binds no vertex array; reads nothing of this one.
    virtual void Unbind() const;

    // One attribute per layout element at the next free locations. Leaves no
    // vertex array bound.
    virtual void AddVertexBuffer(const std::shared_ptr<GlVertexBuffer>& vertexBuffer);
    // Replaces any earlier index buffer (null leaves none). Leaves no vertex
    // array bound.
    virtual void SetIndexBuffer(const std::shared_ptr<GlIndexBuffer>& indexBuffer);

    virtual const std::vector<std::shared_ptr<GlVertexBuffer>>& GetVertexBuffers() const
    {
        return m_VertexBuffers;
    }
    virtual const std::shared_ptr<GlIndexBuffer>& GetIndexBuffer() const { return m_IndexBuffer; }

    uint32_t GetRendererID() const { return m_RendererID; }

private:
    uint32_t m_RendererID = 0;
    uint32_t m_AttributeIndex = 0;
    std::vector<std::shared_ptr<GlVertexBuffer>> m_VertexBuffers;
    std::shared_ptr<GlIndexBuffer> m_IndexBuffer;
};

} // namespace Engine::OpenGL
