#include <glad/gl.h>

#include "Engine/renderer/RenderCalls.h"
#include "support/GlContext.h"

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
