#pragma once

#include <cstdint>

namespace Engine::OpenGL {

class GlVertexBuffer;

// A transform-feedback object that records into the vertex buffers attached
// to it (the particle systems capture their update pass with it).
class GlTransformFeedback {
public:
    GlTransformFeedback();
    ~GlTransformFeedback();

    GlTransformFeedback(const GlTransformFeedback&) = delete;
    GlTransformFeedback& operator=(const GlTransformFeedback&) = delete;

    void Bind() const;
    // Binds this object and records the buffer in it at that binding index.
    void BindBuffer(const GlVertexBuffer& vertexBuffer, uint32_t index) const;

    uint32_t GetRendererID() const { return m_RendererID; }

private:
    uint32_t m_RendererID = 0;
};

} // namespace Engine::OpenGL
