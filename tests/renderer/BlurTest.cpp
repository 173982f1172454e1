#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "Engine/renderer/RenderCalls.h"
#include "Engine/renderer/opengl/GlShader.h"
#include "Engine/renderer/opengl/GlTexture2D.h"
#include "support/RendererFixture.h"

using namespace RendererTests;
using Engine::Renderer;

namespace {

// Hard edges, single bright texels and values well above 1 (bloom input is
// HDR), reaching the borders, where the clamped reads must agree too.
std::vector<float> BrightPattern(int width, int height)
{
    std::vector<float> pixels(static_cast<size_t>(width) * height * 4);
    unsigned state = 12345u;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            float* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
            for (int channel = 0; channel < 3; ++channel) {
                state = state * 1664525u + 1013904223u;
                p[channel] = static_cast<float>(state >> 24) / 255.0f; // noise in 0..1
            }
            if (x >= 20 && x < 28 && y >= 10 && y < 40)
                p[0] = p[1] = p[2] = 4.0f;
            if ((x + y) % 11 == 0)
                p[1] = 6.0f;
            p[3] = 1.0f;
        }
    }
    return pixels;
}

std::vector<float> ReadTexture(const Engine::OpenGL::GlTexture2D& texture, int width, int height)
{
    std::vector<float> pixels(static_cast<size_t>(width) * height * 4);
    glGetTextureImage(texture.GetRendererID(), 0, GL_RGBA, GL_FLOAT, static_cast<GLsizei>(pixels.size() * sizeof(float)),
                      pixels.data());
    return pixels;
}

// The renderer's blur loop with another shader and a pair of framebuffers of
// its own: horizontal passes into the first, vertical ones into the second.
std::vector<float> ReferenceBlur(Engine::OpenGL::GlTexture2D& source, uint32_t passes, int width, int height)
{
    Engine::FramebufferSettings settings;
    settings.Width = static_cast<uint32_t>(width);
    settings.Height = static_cast<uint32_t>(height);
    settings.ColorAttachment0.Enabled = true;
    settings.ColorAttachment0.InternalFormat = GL_RGBA16F;
    settings.ColorAttachment0.DataFormat = GL_RGBA;
    settings.ColorAttachment0.Type = GL_FLOAT;
    settings.ColorAttachment0.MinFilter = GL_LINEAR;
    settings.ColorAttachment0.MagFilter = GL_LINEAR;
    settings.ColorAttachment0.WrapS = GL_CLAMP_TO_EDGE;
    settings.ColorAttachment0.WrapT = GL_CLAMP_TO_EDGE;
    Engine::OpenGL::GlFramebuffer first(settings);
    Engine::OpenGL::GlFramebuffer second(settings);
    Engine::OpenGL::GlShader shader("GaussianBlur9Tap", "tests/renderer/shaders/GaussianBlur9Tap.glsl");
    EXPECT_NE(shader.GetRendererID(), 0u);

    GLuint quad = 0;
    glCreateVertexArrays(1, &quad); // the vertex stage is given the corners below
    const float corners[] = {-1, 1, 0, 0, 1, -1, -1, 0, 0, 0, 1, 1, 0, 1, 1, 1, -1, 0, 1, 0};
    GLuint buffer = 0;
    glCreateBuffers(1, &buffer);
    glNamedBufferData(buffer, sizeof(corners), corners, GL_STATIC_DRAW);
    glVertexArrayVertexBuffer(quad, 0, buffer, 0, 5 * sizeof(float));
    for (GLuint attribute : {0u, 1u}) {
        glEnableVertexArrayAttrib(quad, attribute);
        glVertexArrayAttribFormat(quad, attribute, attribute == 0 ? 3 : 2, GL_FLOAT, GL_FALSE,
                                  attribute == 0 ? 0 : 3 * sizeof(float));
        glVertexArrayAttribBinding(quad, attribute, 0);
    }

    shader.Bind();
    glBindVertexArray(quad);
    bool horizontal = true;
    for (uint32_t i = 0; i < passes; ++i) {
        shader.SetBool("u_Horizontal", horizontal);
        if (horizontal) {
            first.Bind();
            (i == 0 ? source : *second.GetColorAttachment(0)).Bind(0);
        } else {
            second.Bind();
            first.GetColorAttachment(0)->Bind(0);
        }
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        horizontal = !horizontal;
    }
    glBindVertexArray(0);
    second.Unbind();
    glDeleteVertexArrays(1, &quad);
    glDeleteBuffers(1, &buffer);
    return ReadTexture(*second.GetColorAttachment(0), width, height);
}

} // namespace

class BlurTest : public RendererFixture {};

// The bloom shader reads five times per pass where the reference reads nine;
// after the frame's twenty passes the two must agree to 1/255 everywhere, so
// the composited picture (tone mapping never steepens a difference at
// exposure 1) stays within one step of 8-bit colour.
TEST_F(BlurTest, FiveReadBlurMatchesTheNineTapReference)
{
    const auto bright = Renderer::GetHDRFramebuffer()->GetColorAttachment(1);
    const std::vector<float> source = BrightPattern(Width, Height);
    glTextureSubImage2D(bright->GetRendererID(), 0, 0, 0, Width, Height, GL_RGBA, GL_FLOAT, source.data());

    Renderer::Blur(Renderer::BlurPasses);
    const std::vector<float> blurred = ReadTexture(*Texture2DLibrary::Get("PingPong_2"), Width, Height);
    const std::vector<float> reference = ReferenceBlur(*bright, Renderer::BlurPasses, Width, Height);

    float largest = 0.0f, changed = 0.0f;
    int worstX = 0, worstY = 0;
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            for (int channel = 0; channel < 3; ++channel) {
                const size_t i = (static_cast<size_t>(y) * Width + x) * 4 + channel;
                const float difference = std::fabs(blurred[i] - reference[i]);
                if (difference > largest) {
                    largest = difference;
                    worstX = x;
                    worstY = y;
                }
                changed = std::max(changed, std::fabs(reference[i] - source[i]));
            }
        }
    }
    EXPECT_LE(largest, 1.0f / 255.0f) << "at " << worstX << ", " << worstY;
    EXPECT_GT(changed, 1.0f) << "the reference blurs the pattern at all";
}

// The frame's composite blurs the bright part ten times each way, no more, no
// fewer: what it leaves in the second ping-pong buffer is the reference's
// twenty passes, and neither eighteen nor twenty-two.
TEST_F(BlurTest, TheCompositeBlursTwentyTimes)
{
    const auto bright = Renderer::GetHDRFramebuffer()->GetColorAttachment(1);
    const std::vector<float> source = BrightPattern(Width, Height);
    glTextureSubImage2D(bright->GetRendererID(), 0, 0, 0, Width, Height, GL_RGBA, GL_FLOAT, source.data());

    Renderer::PostProcess();
    const std::vector<float> blurred = ReadTexture(*Texture2DLibrary::Get("PingPong_2"), Width, Height);
    auto largestDifference = [&](uint32_t passes) {
        const std::vector<float> reference = ReferenceBlur(*bright, passes, Width, Height);
        float largest = 0.0f;
        for (size_t i = 0; i < blurred.size(); ++i)
            if (i % 4 != 3)
                largest = std::max(largest, std::fabs(blurred[i] - reference[i]));
        return largest;
    };
    EXPECT_LE(largestDifference(20), 1.0f / 255.0f);
    EXPECT_GT(largestDifference(18), 2.0f / 255.0f);
    EXPECT_GT(largestDifference(22), 2.0f / 255.0f);
}
