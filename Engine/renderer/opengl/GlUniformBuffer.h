#pragma once

#include <cstdint>
#include <string>

#include "Engine/renderer/UniformBufferLayout.h"

namespace Engine::OpenGL {

// An OpenGL uniform buffer whose members are written by name. Binding points:
// 0 scene, 1 model, 2 material, 6 light space.
class GlUniformBuffer {
public:
    explicit GlUniformBuffer(const UniformBufferLayout& layout);
    virtual ~GlUniformBuffer();

    GlUniformBuffer(const GlUniformBuffer&) = delete;
    GlUniformBuffer& operator=(const GlUniformBuffer&) = delete;

    virtual void Bind(uint32_t bindingPoint) const;
    // Writes the element's bytes at its offset. A Mat3 is read as three packed
    // columns and written on the std140 stride of 16 bytes. A Struct, or a name
    // the layout lacks, writes nothing.
    virtual void SetData(const void* data, const std::string& elementName);

    void SetData(const void* data, uint32_t size, uint32_t offset);
    // The element of that name; an unknown name is added as the empty element.
    LayoutElement& GetElement(const std::string& elementName);

    uint32_t GetRendererID() const { return m_RendererID; }

private:
    uint32_t m_RendererID = 0;
    UniformBufferLayout m_Layout;
};

} // namespace Engine::OpenGL
