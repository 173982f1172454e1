/*
 * Records how vertex buffers feed shader inputs and which index buffer goes with them. Each added
 * buffer's layout is turned into attributes once, at that moment, so the layout must be set
 * beforehand and later changes to it have no effect here. Shared pointers keep the attached
 * buffers alive as long as the array.
 */
#include "Engine/renderer/opengl/GlVertexArray.h"

#include <glad/gl.h>

#include "Engine/core/Log.h"

namespace Engine::OpenGL {

GlVertexArray::GlVertexArray()
{
    glCreateVertexArrays(1, &m_RendererID);
}

GlVertexArray::~GlVertexArray()
{
    m_VertexBuffers.clear();
    m_IndexBuffer.reset();
    glDeleteVertexArrays(1, &m_RendererID);
}

void GlVertexArray::Bind() const
{
    glBindVertexArray(m_RendererID);
}

void GlVertexArray::Unbind() const
{
    glBindVertexArray(0);
}

void GlVertexArray::AddVertexBuffer(const std::shared_ptr<GlVertexBuffer>& vertexBuffer)
{
    if (!vertexBuffer) {
        ENGINE_WARN("No vertex buffer given to vertex array {0}", m_RendererID);
        return;
    }
    glBindVertexArray(m_RendererID);
    // glVertexAttribPointer takes its source from the buffer bound to GL_ARRAY_BUFFER at the time
    // of the call, so this has to precede the loop.
    vertexBuffer->Bind();

    const VertexLayout& layout = vertexBuffer->GetLayout();
    for (const LayoutElement& element : layout) {
        GLenum type = ElementTypeToGLType(element.Type);
        GLint components = static_cast<GLint>(element.GetScalarCount());
        // One attribute takes at most four components: a matrix becomes one
        // attribute per column, as GLSL expects of a matrix input.
        uint32_t columns = 1;
        if (element.Type == ElementType::Mat3 || element.Type == ElementType::Mat4) {
            columns = element.Type == ElementType::Mat3 ? 3 : 4;
            components = static_cast<GLint>(columns);
        } else if (element.Type == ElementType::Bool) {
            // GL_BOOL is no attribute type; a bool is one byte.
            type = GL_UNSIGNED_BYTE;
        } else if (components == 0) {
            ENGINE_WARN("Vertex layout element '{0}' has no components and is skipped", element.Name);
            continue;
        }

        // Columns lie packed behind each other: a Mat3 reads at 0, 12 and 24 bytes from its
        // element's offset. The index is never reset, so a Mat4 starting at location 1 takes 1 to
        // 4 and the next element, even one in another buffer, gets 5.
        for (uint32_t column = 0; column < columns; ++column) {
            uintptr_t offset = element.Offset + column * components * sizeof(float);
            glEnableVertexAttribArray(m_AttributeIndex);
            glVertexAttribPointer(m_AttributeIndex, components, type,
                                  element.Normalized ? GL_TRUE : GL_FALSE,
                                  static_cast<GLsizei>(layout.GetStride()),
                                  reinterpret_cast<const void*>(offset));
            ++m_AttributeIndex;
        }
    }

    m_VertexBuffers.push_back(vertexBuffer);
    glBindVertexArray(0);
}

void GlVertexArray::SetIndexBuffer(const std::shared_ptr<GlIndexBuffer>& indexBuffer)
{
    // The index buffer binding belongs to the bound vertex array, so without this line the change
    // would land in another one.
    glBindVertexArray(m_RendererID);
    if (indexBuffer)
        indexBuffer->Bind();
    else
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    m_IndexBuffer = indexBuffer;
    glBindVertexArray(0);
}

} // namespace Engine::OpenGL
