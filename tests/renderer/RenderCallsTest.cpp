/*
 * Exercises the render-call wrappers against a real GL context. A test makes a call, then reads
 * back pixels, GL state or captured log text and compares them with fixed values. GL state
 * outlives a single call, so the draw test clears the target, sets the vertex array binding itself
 * before a draw and unbinds it afterwards.
 */
#include <glad/gl.h>

#include "Engine/renderer/RenderCalls.h"
#include "Engine/renderer/opengl/GlShader.h"
#include "GlTestHelpers.h"
#include "support/GlContext.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using TestSupport::GlContextTest;

using RenderCallsTest = GlContextTest;

TEST_F(RenderCallsTest, ClearUsesTheClearColorAndLeavesStencil)
{
    glClearStencil(7);
    glClear(GL_STENCIL_BUFFER_BIT);

    Engine::RenderCalls::SetClearColor({1.0f, 0.0f, 0.0f, 1.0f});
    Engine::RenderCalls::Clear();

    auto pixel = ReadPixel(10, 10);
    EXPECT_EQ(pixel[0], 255);
    EXPECT_EQ(pixel[1], 0);
    EXPECT_EQ(pixel[2], 0);

    GLint stencil = 0;
    glReadPixels(10, 10, 1, 1, GL_STENCIL_INDEX, GL_INT, &stencil);
    EXPECT_EQ(stencil, 7);
}

// With less-or-equal depth, a fragment at the depth already stored still passes, which layered
// flat geometry relies on. Of the blend factors, the test pins the RGB pair.
TEST_F(RenderCallsTest, InitSetsBlendDepthAndCulling)
{
    Engine::RenderCalls::Init();
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    GLint value = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &value);
    EXPECT_EQ(value, GL_LEQUAL);
    glGetIntegerv(GL_CULL_FACE_MODE, &value);
    EXPECT_EQ(value, GL_BACK);
    glGetIntegerv(GL_BLEND_SRC_RGB, &value);
    EXPECT_EQ(value, GL_SRC_ALPHA);
    glGetIntegerv(GL_BLEND_DST_RGB, &value);
    EXPECT_EQ(value, GL_ONE_MINUS_SRC_ALPHA);
}

TEST_F(RenderCallsTest, DrawIndexedDrawsFromTheBoundVertexArrayOnly)
{
    // A started renderer names a skipped draw once, whatever drew before.
    Engine::RenderCalls::Init();
    TestSupport::TempDir dir;
    auto path = dir.Write("white.glsl", std::string(RendererTests::PositionVertexStage) + R"(#type fragment
#version 450 core
out vec4 o_Color;
void main() { o_Color = vec4(1.0); }
)");
    Engine::OpenGL::GlShader shader("White", path.string());
    // A fatal check: without a linked program the pixel comparisons below would say nothing about
    // the draw call.
    ASSERT_NE(shader.GetRendererID(), 0u);
    const RendererTests::Quad fullScreen;
    // In clip space this ends at -0.5, which in a 64-pixel window is (-0.5 + 1) / 2 * 64 = 16,
    // well short of the sampled pixel (32, 32). White at the centre therefore has to come from the
    // bound array.
    const RendererTests::Quad corner(-1.0f, -1.0f, -0.5f, -0.5f);

    struct Case {
        const char* what;
        const Engine::OpenGL::GlVertexArray* bound; // null: no vertex array
        uint32_t count;
        RendererTests::Rgba centre;
        bool warned;
    };
    const RendererTests::Rgba white{255, 255, 255, 255}, black{0, 0, 0, 255};
    const Case cases[] = {
        {"count 0 draws nothing", fullScreen.VertexArray.get(), 0, black, false},
        {"the bound array is drawn, not the one given", fullScreen.VertexArray.get(), 6, white, false},
        {"no index buffer bound: skipped, not read from address 0", nullptr, 6, black, true},
    };
    shader.Bind();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Made anew for each case, so a warning from one case isn't counted in another.
        TestSupport::LogCapture log;
        Engine::RenderCalls::SetClearColor({0.0f, 0.0f, 0.0f, 1.0f});
        Engine::RenderCalls::Clear();
        if (c.bound)
            c.bound->Bind();
        else
            glBindVertexArray(0);
        Engine::RenderCalls::DrawIndexed(*corner.VertexArray, c.count);
        glBindVertexArray(0);
        EXPECT_EQ(ReadPixel(32, 32), c.centre);
        EXPECT_EQ(log.Count("Indexed draw skipped"), c.warned ? 1 : 0) << log.Text();
    }
}
