#include "Engine/renderer/RenderCalls.h"

#include <glad/gl.h>

#include "Engine/core/Log.h"

namespace Engine {

namespace {
// The skipped draw is named once for each start of the renderer, not every frame.
bool s_IndexlessDrawReported = false;
} // namespace

void RenderCalls::Init()
{
    s_IndexlessDrawReported = false;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
}

void RenderCalls::Clear()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void RenderCalls::SetClearColor(const glm::vec4& color)
{
    glClearColor(color.r, color.g, color.b, color.a);
}

void RenderCalls::SetViewport(uint32_t x, uint32_t y, uint32_t width, uint32_t height)
{
    glViewport(static_cast<GLint>(x), static_cast<GLint>(y), static_cast<GLsizei>(width),
               static_cast<GLsizei>(height));
}

void RenderCalls::SetCullFace(unsigned int face)
{
    glCullFace(face);
}

void RenderCalls::DrawIndexed(const OpenGL::GlVertexArray&, uint32_t indexCount)
{
    if (indexCount == 0)
        return;
    // Without an element buffer the compatibility context takes the null
    // offset for a client pointer and the driver reads address 0.
    GLint elementBuffer = 0;
    glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &elementBuffer);
    if (elementBuffer == 0) {
        if (!s_IndexlessDrawReported)
            ENGINE_WARN("Indexed draw skipped: the bound vertex array has no index buffer");
        s_IndexlessDrawReported = true;
        return;
    }
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_INT, nullptr);
}

} // namespace Engine
