#pragma once

#include <cstdint>

namespace Engine::OpenGL {

// An OpenGL buffer of 32-bit indices. It is attached to a vertex array only
// through GlVertexArray::SetIndexBuffer.
class GlIndexBuffer {
public:
    GlIndexBuffer(const uint32_t* indices, uint32_t count);
    virtual ~GlIndexBuffer();

    GlIndexBuffer(const GlIndexBuffer&) = delete;
    GlIndexBuffer& operator=(const GlIndexBuffer&) = delete;

    // Binds to GL_ELEMENT_ARRAY_BUFFER, which records it in the vertex array
    // that is bound.
    virtual void Bind() const;
    virtual void Unbind() const;
    virtual uint32_t GetCount() const { return m_Count; }

    uint32_t GetRendererID() const { return m_RendererID; }

private:
    uint32_t m_RendererID = 0;
    uint32_t m_Count = 0;
};

} // namespace Engine::OpenGL
