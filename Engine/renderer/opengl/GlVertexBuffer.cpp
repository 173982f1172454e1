#include "Engine/renderer/opengl/GlVertexBuffer.h"

#include <glad/gl.h>

namespace Engine::OpenGL {

GlVertexBuffer::GlVertexBuffer(uint32_t size) : GlVertexBuffer(nullptr, size)
{
}

GlVertexBuffer::GlVertexBuffer(const void* data, uint32_t size)
{
    glCreateBuffers(1, &m_RendererID);
    glBindBuffer(GL_ARRAY_BUFFER, m_RendererID);
    glBufferData(GL_ARRAY_BUFFER, size, data, data ? GL_STATIC_DRAW : GL_DYNAMIC_DRAW);
}

GlVertexBuffer::~GlVertexBuffer()
{
    glDeleteBuffers(1, &m_RendererID);
}

void GlVertexBuffer::Bind() const
{
    glBindBuffer(GL_ARRAY_BUFFER, m_RendererID);
}

void GlVertexBuffer::Unbind() const
{
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void GlVertexBuffer::SetData(const void* data, uint32_t size, uint32_t offset)
{
    glBindBuffer(GL_ARRAY_BUFFER, m_RendererID);
    glBufferSubData(GL_ARRAY_BUFFER, offset, size, data);
}

void GlVertexBuffer::SetLayout(const VertexLayout& layout)
{
    if (&layout != &m_Layout)
        m_Layout = layout;
}

} // namespace Engine::OpenGL
