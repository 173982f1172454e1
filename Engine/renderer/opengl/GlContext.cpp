/*
 * Takes the window's OpenGL context from creation to use: it is made current, the entry points are
 * loaded, and then the version is checked. Init has to succeed before other OpenGL calls are made.
 */
#include "Engine/renderer/opengl/GlContext.h"

#include <glad/gl.h>
#include <GLFW/glfw3.h>

#include "Engine/core/Log.h"

namespace Engine::OpenGL {

namespace {

const char* GlString(GLenum name)
{
    // glGetString returns null on an error.
    const GLubyte* text = glGetString(name);
    return text ? reinterpret_cast<const char*>(text) : "(unknown)";
}

} // namespace

bool GlContext::Init()
{
    // The loader finds entry points through the current context, so this comes first.
    glfwMakeContextCurrent(m_Window);

    if (gladLoadGL(glfwGetProcAddress) == 0) {
        ENGINE_ERROR("Failed to load OpenGL through glad");
        return false;
    }

    ENGINE_INFO("OpenGL Info:\n  Vendor: {}\n  Renderer: {}\n  Version: {}", GlString(GL_VENDOR),
                GlString(GL_RENDERER), GlString(GL_VERSION));

    GLint major = 0, minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    // 4.5, 4.6 and 5.0 pass; 4.4 and 3.3 do not.
    if (major < 4 || (major == 4 && minor < 5)) {
        ENGINE_ERROR("OpenGL {0}.{1} is too old: 4.5 is required", major, minor);
        return false;
    }
    return true;
}

void GlContext::SwapBuffers()
{
    glfwSwapBuffers(m_Window);
}

} // namespace Engine::OpenGL
