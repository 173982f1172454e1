#pragma once

struct GLFWwindow;

namespace Engine::OpenGL {

// The OpenGL context of the one window. It belongs to the GLFW window; this
// object only makes it current, loads the entry points and swaps buffers.
class GlContext {
public:
    explicit GlContext(GLFWwindow* window) : m_Window(window) {}
    virtual ~GlContext() = default;

    // Makes the context current, loads OpenGL and logs the driver's strings.
    // Returns false (after logging why) when the loader fails or the context
    // offers less than OpenGL 4.5, which the renderers need.
    virtual bool Init();
    virtual void SwapBuffers();

private:
    GLFWwindow* m_Window;
};

} // namespace Engine::OpenGL
