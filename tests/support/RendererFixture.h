#pragma once

#include <array>
#include <string>

#include <glad/gl.h>
#include <glm/gtc/matrix_transform.hpp>

#include "Engine/library/MaterialLibrary.h"
#include "Engine/library/MeshLibrary.h"
#include "Engine/library/ShaderLibrary.h"
#include "Engine/library/Texture2DLibrary.h"
#include "Engine/renderer/Renderer.h"
#include "Engine/renderer/opengl/GlFramebuffer.h"
#include "support/GlContext.h"

namespace RendererTests {

// A GL context with the asset libraries read from assets/ and the 3-D
// renderer started at the window's size, as the application starts them.
class RendererFixture : public TestSupport::GlContextTest {
protected:
    void SetUp() override
    {
        GlContextTest::SetUp();
        if (HasFatalFailure())
            return;
        Texture2DLibrary::Init();
        ShaderLibrary::Init();
        MaterialLibrary::Init();
        MeshLibrary::Init();
        Engine::Renderer::Init(Width, Height);
    }

    // The libraries let go of their GL objects while the context still exists.
    void TearDown() override
    {
        MeshLibrary::Clear();
        MaterialLibrary::Clear();
        ShaderLibrary::Clear();
        Texture2DLibrary::Clear();
        GlContextTest::TearDown();
    }

    // RGBA floats of one pixel of a colour attachment of a framebuffer.
    static std::array<float, 4> ReadFloatPixel(Engine::OpenGL::GlFramebuffer& framebuffer, int attachment, int x, int y)
    {
        std::array<float, 4> pixel{};
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer.GetRendererID());
        glReadBuffer(GL_COLOR_ATTACHMENT0 + attachment);
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_FLOAT, pixel.data());
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        return pixel;
    }

    // A camera at eye looking at target.
    static Engine::RenderCamera LookAt(const glm::vec3& eye, const glm::vec3& target, const glm::vec3& up = {0, 1, 0},
                                       float fov = glm::radians(60.0f))
    {
        Engine::RenderCamera camera;
        camera.Projection = glm::perspective(fov, 1.0f, 0.1f, 100.0f);
        camera.Transform = glm::inverse(glm::lookAt(eye, target, up));
        return camera;
    }
};

} // namespace RendererTests
