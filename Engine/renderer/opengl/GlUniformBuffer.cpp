/*
 * Keeps a uniform buffer in video memory together with its own copy of the layout that gives each
 * member's offset and size. Writes by name look the member up and end in the write by offset.
 * Storage is sized once from the layout, so later changes to the layout do not resize it.
 */
#include "Engine/renderer/opengl/GlUniformBuffer.h"

#include <glad/gl.h>

namespace Engine::OpenGL {

GlUniformBuffer::GlUniformBuffer(const UniformBufferLayout& layout) : m_Layout(layout)
{
    glCreateBuffers(1, &m_RendererID);
    glBindBuffer(GL_UNIFORM_BUFFER, m_RendererID);
    glBufferData(GL_UNIFORM_BUFFER, m_Layout.GetSize(), nullptr, GL_DYNAMIC_DRAW);
}

GlUniformBuffer::~GlUniformBuffer()
{
    glDeleteBuffers(1, &m_RendererID);
}

void GlUniformBuffer::Bind(uint32_t bindingPoint) const
{
    // This also changes the general GL_UNIFORM_BUFFER binding, not just the numbered point.
    glBindBufferBase(GL_UNIFORM_BUFFER, bindingPoint, m_RendererID);
}

void GlUniformBuffer::SetData(const void* data, const std::string& elementName)
{
    const LayoutElement& element = m_Layout.GetElement(elementName);
    if (element.Size == 0)
        return;

    if (element.Type == ElementType::Mat3) {
        const auto* bytes = static_cast<const char*>(data);
        const uint32_t columnSize = ElementTypeSize(ElementType::Float3);
        const uint32_t columnStride = ElementTypeSize(ElementType::Float4);
        // With an element at offset 64, the columns at source bytes 0, 12 and 24 go to offsets 64,
        // 80 and 96. The 4 padding bytes after each column are not written.
        for (uint32_t column = 0; column < 3; ++column)
            SetData(bytes + column * columnSize, columnSize, element.Offset + column * columnStride);
        return;
    }
    SetData(data, element.Size, element.Offset);
}

void GlUniformBuffer::SetData(const void* data, uint32_t size, uint32_t offset)
{
    glBindBuffer(GL_UNIFORM_BUFFER, m_RendererID);
    glBufferSubData(GL_UNIFORM_BUFFER, offset, size, data);
}

LayoutElement& GlUniformBuffer::GetElement(const std::string& elementName)
{
    return m_Layout.GetElement(elementName);
}

} // namespace Engine::OpenGL
