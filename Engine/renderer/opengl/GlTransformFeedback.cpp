/*
 * Wraps a transform-feedback object, whose buffer bindings OpenGL keeps inside the object itself.
 */
#include "Engine/renderer/opengl/GlTransformFeedback.h"

#include <glad/gl.h>

#include "Engine/renderer/opengl/GlVertexBuffer.h"

namespace Engine::OpenGL {

GlTransformFeedback::GlTransformFeedback()
{
    glGenTransformFeedbacks(1, &m_RendererID);
}

GlTransformFeedback::~GlTransformFeedback()
{
    glDeleteTransformFeedbacks(1, &m_RendererID);
}

void GlTransformFeedback::Bind() const
{
    glBindTransformFeedback(GL_TRANSFORM_FEEDBACK, m_RendererID);
}

void GlTransformFeedback::BindBuffer(const GlVertexBuffer& vertexBuffer, uint32_t index) const
{
    // glBindBufferBase stores the buffer in whichever transform-feedback object is bound, so this
    // one must come first; it stays bound afterwards.
    Bind();
    glBindBufferBase(GL_TRANSFORM_FEEDBACK_BUFFER, index, vertexBuffer.GetRendererID());
}

} // namespace Engine::OpenGL
