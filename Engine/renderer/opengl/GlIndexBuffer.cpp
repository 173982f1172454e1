#include "Engine/renderer/opengl/GlIndexBuffer.h"

#include <glad/gl.h>

namespace Engine::OpenGL {

GlIndexBuffer::GlIndexBuffer(const uint32_t* indices, uint32_t count) : m_Count(count)
{
    // Uploaded without binding: the element-array binding belongs to whichever
    // vertex array is bound, and binding here would replace its index buffer.
    glCreateBuffers(1, &m_RendererID);
    glNamedBufferData(m_RendererID, static_cast<GLsizeiptr>(count) * sizeof(uint32_t), indices,
                      GL_STATIC_DRAW);
}

GlIndexBuffer::~GlIndexBuffer()
{
    glDeleteBuffers(1, &m_RendererID);
}

void GlIndexBuffer::Bind() const
{
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_RendererID);
}

void GlIndexBuffer::Unbind() const
{
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

} // namespace Engine::OpenGL
