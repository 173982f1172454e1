#pragma once

#include <cstdint>

#include <glm/vec4.hpp>

namespace Engine {

namespace OpenGL {
class GlVertexArray;
}

// The pipeline state the renderers share, and the one indexed draw every mesh,
// quad and full-screen pass goes through.
class RenderCalls {
public:
    // Alpha blending, depth test with GL_LEQUAL, back-face culling; a skipped
    // indexed draw is named again once.
    static void Init();
    // Colour and depth of the framebuffer bound for drawing; never stencil.
    static void Clear();
    static void SetClearColor(const glm::vec4& color);
    static void SetViewport(uint32_t x, uint32_t y, uint32_t width, uint32_t height);
    // GL_FRONT or GL_BACK.
    static void SetCullFace(unsigned int face);
    // Draws from the vertex array that is bound; the caller binds it first.
    // Nothing is drawn when that array has no index buffer.
    static void DrawIndexed(const OpenGL::GlVertexArray& vertexArray, uint32_t indexCount);
};

} // namespace Engine
