#pragma once

#include <cstdint>
#include <string>

#include "Engine/core/events/Event.h"

namespace Engine {

struct WindowSettings {
    std::string Title = "Engine";
    uint32_t Width = 1280;
    uint32_t Height = 750;
    int RefreshRate = -1; // GLFW's "no preference"
    bool Fullscreen = false;
};

// The program's one window, as the rest of the engine sees it. Its GLFW
// handle is the platform files' business: see GlfwWindowOf in WindowImpl.h.
class Window {
public:
    virtual ~Window() = default;

    // Polls the window system's events (every input event of the frame is
    // dispatched in here), then presents the frame.
    virtual void OnUpdate() = 0;
    virtual void SetCursorPosition(float x, float y) = 0;
    virtual void DisableCursor() = 0;
    virtual void EnableCursor() = 0;
    virtual void ToggleFullscreen() = 0;
    virtual uint32_t GetWidth() const = 0;
    virtual uint32_t GetHeight() const = 0;
    virtual void SetEventCallback(const EventCallback& callback) = 0;
    virtual void SetVSync(bool enabled) = 0;
    virtual bool IsVSync() const = 0;
};

} // namespace Engine
