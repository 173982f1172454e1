#pragma once

namespace Engine {

// The X11 window id behind a GLFW window, 0 for a null window.
unsigned long NativeWindowId(void* glfwWindow);

} // namespace Engine
