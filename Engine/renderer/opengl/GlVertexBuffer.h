#pragma once

#include <cstdint>

#include "Engine/renderer/VertexLayout.h"

namespace Engine::OpenGL {

// An OpenGL array buffer with the layout of the vertices it holds.
class GlVertexBuffer {
public:
    // Storage for data that changes (GL_DYNAMIC_DRAW), contents undefined.
    explicit GlVertexBuffer(uint32_t size);
    // Storage filled once with size bytes of data (GL_STATIC_DRAW). Null data
    // leaves it to be filled part by part with SetData.
    GlVertexBuffer(const void* data, uint32_t size);
    virtual ~GlVertexBuffer();

    GlVertexBuffer(const GlVertexBuffer&) = delete;
    GlVertexBuffer& operator=(const GlVertexBuffer&) = delete;

    virtual void Bind() const;
    virtual void Unbind() const;
    // Replaces size bytes at offset; the storage size never changes, so a
    // range past its end is refused by OpenGL and changes nothing.
    virtual void SetData(const void* data, uint32_t size, uint32_t offset = 0);

    virtual const VertexLayout& GetLayout() const { return m_Layout; }
    virtual void SetLayout(const VertexLayout& layout);

    uint32_t GetRendererID() const { return m_RendererID; }

private:
    uint32_t m_RendererID = 0;
    VertexLayout m_Layout;
};

} // namespace Engine::OpenGL
