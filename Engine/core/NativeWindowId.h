#pragma once

namespace Engine {

class Window;

// The X11 window id behind a window, 0 when there is none.
unsigned long NativeWindowId(const Window& window);

} // namespace Engine
