#pragma once

#include <memory>

#include "Engine/core/Window.h"

struct GLFWwindow;
struct GLFWmonitor;

namespace Engine {

namespace OpenGL {
class GlContext;
}

// What every GLFW callback reaches through the window's user pointer.
struct WindowState {
    std::string Title;
    uint32_t Width = 0;
    uint32_t Height = 0;
    int RefreshRate = -1;
    bool VSync = false;
    EventCallback Callback;

    // While the cursor is captured GLFW reports relative movement as a
    // position of its own; but when the pointer enters the window (as the
    // capture moves it in) GLFW sets that position to where the pointer
    // entered, a jump no hand made, which mouse look would take as a turn.
    // The position from before is put back instead.
    bool CursorCaptured = false;
    bool PointerJustEntered = false;
    double CursorX = 0.0;
    double CursorY = 0.0;
};

// The GLFW window. Construction throws std::runtime_error when GLFW cannot
// start, the window cannot be made or its context offers less than OpenGL 4.5;
// the reason is logged first.
class WindowImpl : public Window {
public:
    explicit WindowImpl(const WindowSettings& settings);
    ~WindowImpl() override;

    WindowImpl(const WindowImpl&) = delete;
    WindowImpl& operator=(const WindowImpl&) = delete;

    void OnUpdate() override;
    void SetCursorPosition(float x, float y) override;
    void DisableCursor() override;
    void EnableCursor() override;
    void ToggleFullscreen() override;
    uint32_t GetWidth() const override { return m_State.Width; }
    uint32_t GetHeight() const override { return m_State.Height; }
    void SetEventCallback(const EventCallback& callback) override { m_State.Callback = callback; }
    void SetVSync(bool enabled) override;
    bool IsVSync() const override { return m_State.VSync; }
    GLFWwindow* GetGlfwWindow() const { return m_Window; }

    bool IsFullscreen() const { return m_Monitor != nullptr; }

private:
    void Init(const WindowSettings& settings);
    void InstallCallbacks();

    GLFWwindow* m_Window = nullptr;
    GLFWmonitor* m_Monitor = nullptr;
    std::unique_ptr<OpenGL::GlContext> m_Context;
    int m_SavedX = 0;
    int m_SavedY = 0;
    int m_SavedWidth = 0;
    int m_SavedHeight = 0;
    WindowState m_State;
};

// The GLFW window behind a window, for the platform files (input, the native
// window id) and the ImGui glue; null for a window that is not GLFW's.
GLFWwindow* GlfwWindowOf(const Window& window);

} // namespace Engine
