/*
 * Helpers for drawing a quad and checking the result: Quad uploads its geometry once and draws it
 * on request, ReadTexture fetches texels straight from a texture without a framebuffer, and
 * AnyContains searches captured log lines.
 */
#include "GlTestHelpers.h"

#include <glad/gl.h>

#include "Engine/renderer/RenderCalls.h"

namespace RendererTests {

using namespace Engine;
using namespace Engine::OpenGL;

Quad::Quad(float x0, float y0, float x1, float y1)
{
    const float vertices[] = {
        x0, y0, 0.0f, 0.0f, 0.0f, //
        x1, y0, 0.0f, 1.0f, 0.0f, //
        x1, y1, 0.0f, 1.0f, 1.0f, //
        x0, y1, 0.0f, 0.0f, 1.0f, //
    };
    // Two counter-clockwise triangles share the diagonal from corner 0 to corner 2, given x0 < x1
    // and y0 < y1.
    const uint32_t indices[] = {0, 1, 2, 2, 3, 0};
    auto vertexBuffer = std::make_shared<GlVertexBuffer>(vertices, static_cast<uint32_t>(sizeof(vertices)));
    vertexBuffer->SetLayout({{ElementType::Float3, "a_Position"}, {ElementType::Float2, "a_TexCoord"}});
    VertexArray = std::make_shared<GlVertexArray>();
    VertexArray->AddVertexBuffer(vertexBuffer);
    VertexArray->SetIndexBuffer(std::make_shared<GlIndexBuffer>(indices, 6));
}

void Quad::Draw() const
{
    VertexArray->Bind();
    RenderCalls::DrawIndexed(*VertexArray, VertexArray->GetIndexBuffer()->GetCount());
    VertexArray->Unbind();
}

std::vector<uint8_t> ReadTexture(uint32_t texture, uint32_t format, uint32_t width, uint32_t height,
                                 int cubeFace)
{
    // Formats other than RGB and RGBA count as one channel.
    const uint32_t channels = format == GL_RGB ? 3 : format == GL_RGBA ? 4 : 1;
    std::vector<uint8_t> bytes(size_t(width) * height * channels);
    // The default alignment of 4 would pad rows: five RGB texels take 15 bytes but would occupy
    // 16.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // For a cube map the z offset selects the face; a negative cubeFace means a 2-D texture, at
    // offset 0.
    glGetTextureSubImage(texture, 0, 0, 0, cubeFace < 0 ? 0 : cubeFace, static_cast<GLsizei>(width),
                         static_cast<GLsizei>(height), 1, format, GL_UNSIGNED_BYTE,
                         static_cast<GLsizei>(bytes.size()), bytes.data());
    return bytes;
}

bool AnyContains(const std::vector<std::string>& lines, const std::string& text)
{
    for (const std::string& line : lines)
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

} // namespace RendererTests
