#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Engine/renderer/opengl/GlVertexArray.h"

namespace RendererTests {

// A quad from (x0, y0) to (x1, y1) in clip space with "a_Position" (Float3)
// and "a_TexCoord" (Float2), ready to draw with RenderCalls::DrawIndexed.
struct Quad {
    Quad(float x0 = -1.0f, float y0 = -1.0f, float x1 = 1.0f, float y1 = 1.0f);
    void Draw() const;

    std::shared_ptr<Engine::OpenGL::GlVertexArray> VertexArray;
};

// Level 0 of a 2-D texture (or one cube face) read back as tightly packed
// bytes of the given format.
std::vector<uint8_t> ReadTexture(uint32_t texture, uint32_t format, uint32_t width, uint32_t height,
                                 int cubeFace = -1);

using Rgba = std::array<uint8_t, 4>;

// Whether one of the lines (such as LogCapture::Warnings) contains the text.
bool AnyContains(const std::vector<std::string>& lines, const std::string& text);

} // namespace RendererTests
