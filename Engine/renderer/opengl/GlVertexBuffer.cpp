/*
 * Creates an array buffer of fixed size and replaces parts of its contents on request. Both
 * constructors share one helper and differ in usage hint and initial data. Creating and writing
 * leave the buffer bound to GL_ARRAY_BUFFER.
 */
#include "Engine/renderer/opengl/GlVertexBuffer.h"

#include <glad/gl.h>

namespace Engine::OpenGL {

namespace {

uint32_t CreateArrayBuffer(const void* data, uint32_t size, GLenum usage)
{
    uint32_t id = 0;
    glCreateBuffers(1, &id);
    glBindBuffer(GL_ARRAY_BUFFER, id);
    // With null data the storage is reserved but its contents stay undefined until SetData writes
    // them.
    glBufferData(GL_ARRAY_BUFFER, size, data, usage);
    return id;
}

} // namespace

GlVertexBuffer::GlVertexBuffer(uint32_t size) : m_RendererID(CreateArrayBuffer(nullptr, size, GL_DYNAMIC_DRAW))
{
}

GlVertexBuffer::GlVertexBuffer(const void* data, uint32_t size)
    : m_RendererID(CreateArrayBuffer(data, size, GL_STATIC_DRAW))
{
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
    // GetLayout returns a reference to m_Layout, so a caller may hand the same object back; there
    // is then nothing to copy.
    if (&layout != &m_Layout)
        m_Layout = layout;
}

} // namespace Engine::OpenGL
