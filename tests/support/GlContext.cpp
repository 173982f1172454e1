#include "support/GlContext.h"

#include <glad/gl.h>
#include <GLFW/glfw3.h>

#include "Engine/library/MaterialLibrary.h"
#include "Engine/library/MeshLibrary.h"
#include "Engine/library/ShaderLibrary.h"
#include "Engine/library/Texture2DLibrary.h"
#include "Engine/renderer/ParticleSystem.h"
#include "Engine/renderer/Renderer.h"
#include "Engine/renderer/Renderer2D.h"
#include "Engine/renderer/ShadowMap.h"

// Mesa's driver is dlopen'ed with the context and dlclose'd by glfwTerminate;
// leak reports for what it keeps until exit (compiled shaders among it) then
// name an unloaded "<unknown module>" that tools/lsan.supp cannot match. Test
// programs therefore never unload a library, so those reports keep the
// driver's name and stay suppressed.
extern "C" int dlclose(void*)
{
    return 0;
}

namespace TestSupport {

void GlContextTest::SetUp()
{
    ASSERT_EQ(glfwInit(), GLFW_TRUE) << "no display: run the tests under xvfb-run";
    m_Window = glfwCreateWindow(Width, Height, "test", nullptr, nullptr);
    ASSERT_NE(m_Window, nullptr);
    glfwMakeContextCurrent(m_Window);
    ASSERT_NE(gladLoadGL(glfwGetProcAddress), 0);
    glViewport(0, 0, Width, Height);
}

void GlContextTest::TearDown()
{
    // The engine's GL objects go while this context exists: a later test's
    // context reuses their names, and deleting them then would delete its.
    MeshLibrary::Clear();
    MaterialLibrary::Clear();
    ShaderLibrary::Clear();
    Texture2DLibrary::Clear();
    Engine::ParticleSystem::Shutdown();
    Engine::ShadowMap::Shutdown();
    Engine::Renderer::Shutdown();
    Engine::Renderer2D::Shutdown();
    // GLFW stays initialised: the engine's window initialises it once per
    // process and never again, so a later test's application needs it.
    if (m_Window)
        glfwDestroyWindow(m_Window);
    m_Window = nullptr;
}

std::array<uint8_t, 4> GlContextTest::ReadPixel(int x, int y)
{
    std::array<uint8_t, 4> pixel{};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
    return pixel;
}

} // namespace TestSupport
