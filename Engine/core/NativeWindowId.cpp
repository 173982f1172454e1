#include "Engine/core/NativeWindowId.h"

#include <GLFW/glfw3.h>

#include "Engine/core/WindowImpl.h"

// GLFW's native-access header pulls in the XRandR development headers just to
// declare this one function; an X11 Window is an unsigned long (XID).
extern "C" unsigned long glfwGetX11Window(GLFWwindow* window);

namespace Engine {

unsigned long NativeWindowId(const Window& window)
{
    GLFWwindow* glfwWindow = GlfwWindowOf(window);
    if (!glfwWindow)
        return 0;
    return glfwGetX11Window(glfwWindow);
}

} // namespace Engine
