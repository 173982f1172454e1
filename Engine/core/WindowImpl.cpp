/*
 * Runs a GLFW window with its OpenGL context and turns GLFW's callbacks into engine events. Init
 * starts GLFW, chooses the monitor, makes the window and its context, then ties m_State to the
 * window and installs the callbacks. Polling in OnUpdate lets GLFW call them; they update m_State
 * where needed and pass an event through Dispatch to the handler given to SetEventCallback. Cursor
 * capture is spread over DisableCursor, the enter and position callbacks and OnUpdate, which share
 * the flags and the kept position in m_State.
 */
#include "Engine/core/WindowImpl.h"

#include <stdexcept>

#include <GLFW/glfw3.h>

#include "Engine/core/Log.h"
#include "Engine/core/events/KeyEvents.h"
#include "Engine/core/events/MouseEvents.h"
#include "Engine/core/events/WindowEvents.h"
#include "Engine/renderer/opengl/GlContext.h"

namespace Engine {

namespace {

// Shared by all windows: GLFW is started with the first one and stays up when a window is
// destroyed. Set only after glfwInit succeeds, so a later window tries again after a failure.
bool s_GlfwInitialized = false;

void OnGlfwError(int code, const char* description)
{
    ENGINE_ERROR("GLFW Error ({0}): {1}", code, description ? description : "");
}

// Hands an event to the window's callback. Nothing may unwind through GLFW's
// C code, so an exception from a handler is logged and stops here.
void Dispatch(GLFWwindow* window, Event& event)
{
    // Events that come before a handler is set are dropped.
    auto* state = static_cast<WindowState*>(glfwGetWindowUserPointer(window));
    if (!state || !state->Callback)
        return;
    try {
        state->Callback(event);
    } catch (const std::exception& e) {
        ENGINE_ERROR("Unhandled exception while dispatching {0}: {1}", event.GetName(), e.what());
    } catch (...) {
        ENGINE_ERROR("Unhandled exception while dispatching {0}", event.GetName());
    }
}

[[noreturn]] void Fail(const std::string& message)
{
    ENGINE_ERROR("{0}", message);
    throw std::runtime_error(message);
}

} // namespace

// The saved size starts as the requested one, so a window that opens full screen has a size to go
// back to at its first toggle.
WindowImpl::WindowImpl(const WindowSettings& settings)
    : m_SavedWidth(static_cast<int>(settings.Width)), m_SavedHeight(static_cast<int>(settings.Height))
{
    Init(settings);
}

void WindowImpl::Init(const WindowSettings& settings)
{
    m_State.Title = settings.Title;
    m_State.Width = settings.Width;
    m_State.Height = settings.Height;
    m_State.RefreshRate = settings.RefreshRate;

    ENGINE_INFO("Creating window {0} ({1}, {2})", settings.Title, settings.Width, settings.Height);

    if (!s_GlfwInitialized) {
        // Installed first so that a failing glfwInit says why.
        glfwSetErrorCallback(OnGlfwError);
        if (glfwInit() != GLFW_TRUE)
            Fail("Could not initialise GLFW: is a display available?");
        s_GlfwInitialized = true;
    }

    if (settings.Fullscreen) {
        m_Monitor = glfwGetPrimaryMonitor();
        const GLFWvidmode* mode = m_Monitor ? glfwGetVideoMode(m_Monitor) : nullptr;
        // Full screen takes the monitor's current mode over the requested size: 1280 by 750 asked
        // for on a 1920 by 1080 monitor opens at 1920 by 1080.
        if (mode) {
            m_State.Width = static_cast<uint32_t>(mode->width);
            m_State.Height = static_cast<uint32_t>(mode->height);
        } else {
            ENGINE_WARN("No monitor for full-screen mode; opening a window instead");
            // A null monitor makes glfwCreateWindow open an ordinary window, and keeps
            // IsFullscreen false.
            m_Monitor = nullptr;
        }
    }

    m_Window = glfwCreateWindow(static_cast<int>(m_State.Width), static_cast<int>(m_State.Height),
                                m_State.Title.c_str(), m_Monitor, nullptr);
    if (!m_Window)
        Fail("Could not create the window " + m_State.Title);

    m_Context = std::make_unique<OpenGL::GlContext>(m_Window);
    if (!m_Context->Init()) {
        // Fail throws out of the constructor, and the destructor does not run for an object that
        // was never finished, so the window is destroyed here.
        glfwDestroyWindow(m_Window);
        m_Window = nullptr;
        Fail("The window's OpenGL context is unusable: OpenGL 4.5 is required");
    }

    // Must come before InstallCallbacks: the size, enter and position callbacks use this pointer
    // without checking it. It points into this object, which therefore must stay where it is while
    // the window lives.
    glfwSetWindowUserPointer(m_Window, &m_State);
    // glfwSwapInterval acts on the current context, so this has to wait until the context is set
    // up.
    SetVSync(false);
    InstallCallbacks();
}

WindowImpl::~WindowImpl()
{
    if (m_Window)
        glfwDestroyWindow(m_Window);
}

GLFWwindow* GlfwWindowOf(const Window& window)
{
    // Any other implementation of Window fails the cast and gives null.
    const auto* glfwWindow = dynamic_cast<const WindowImpl*>(&window);
    return glfwWindow ? glfwWindow->GetGlfwWindow() : nullptr;
}

void WindowImpl::InstallCallbacks()
{
    glfwSetWindowSizeCallback(m_Window, [](GLFWwindow* window, int width, int height) {
        auto* state = static_cast<WindowState*>(glfwGetWindowUserPointer(window));
        // Stored before the event goes out, so a handler that calls GetWidth or GetHeight gets the
        // new size.
        state->Width = static_cast<uint32_t>(width);
        state->Height = static_cast<uint32_t>(height);
        WindowResizeEvent event(state->Width, state->Height);
        Dispatch(window, event);
    });

    glfwSetWindowCloseCallback(m_Window, [](GLFWwindow* window) {
        WindowCloseEvent event;
        Dispatch(window, event);
    });

    glfwSetKeyCallback(m_Window, [](GLFWwindow* window, int key, int, int action, int) {
        if (action == GLFW_RELEASE) {
            KeyReleasedEvent event(key);
            Dispatch(window, event);
        } else if (action == GLFW_PRESS || action == GLFW_REPEAT) {
            // A key held down arrives as further presses with the second argument true.
            KeyPressedEvent event(key, action == GLFW_REPEAT);
            Dispatch(window, event);
        }
    });

    glfwSetCharCallback(m_Window, [](GLFWwindow* window, unsigned int codePoint) {
        KeyTypedEvent event(static_cast<int>(codePoint));
        Dispatch(window, event);
    });

    glfwSetMouseButtonCallback(m_Window, [](GLFWwindow* window, int button, int action, int) {
        if (action == GLFW_PRESS) {
            MouseButtonPressedEvent event(button);
            Dispatch(window, event);
        } else if (action == GLFW_RELEASE) {
            MouseButtonReleasedEvent event(button);
            Dispatch(window, event);
        }
    });

    glfwSetScrollCallback(m_Window, [](GLFWwindow* window, double xOffset, double yOffset) {
        MouseScrolledEvent event(static_cast<float>(xOffset), static_cast<float>(yOffset));
        Dispatch(window, event);
    });

    glfwSetCursorEnterCallback(m_Window, [](GLFWwindow* window, int entered) {
        auto* state = static_cast<WindowState*>(glfwGetWindowUserPointer(window));
        // Only an enter during capture is marked; with a free cursor the entering position is a
        // real one and goes out as movement.
        if (entered && state->CursorCaptured)
            state->PointerJustEntered = true;
    });

    glfwSetCursorPosCallback(m_Window, [](GLFWwindow* window, double x, double y) {
        auto* state = static_cast<WindowState*>(glfwGetWindowUserPointer(window));
        if (state->CursorCaptured) {
            if (state->PointerJustEntered) {
                // GLFW reports the entering pointer's place right after the
                // enter itself; with the cursor captured only the position
                // GLFW keeps is set here, the pointer is not moved.
                state->PointerJustEntered = false;
                // Returns without an event. With 500, 300 kept and the pointer entering at 20,
                // 700, a handler would otherwise see a jump of -480, 400.
                glfwSetCursorPos(window, state->CursorX, state->CursorY);
                return;
            }
            // Kept on every captured movement, so that the next enter has the latest position to
            // put back.
            state->CursorX = x;
            state->CursorY = y;
        }
        MouseMovedEvent event(static_cast<float>(x), static_cast<float>(y));
        Dispatch(window, event);
    });
}

void WindowImpl::OnUpdate()
{
    glfwPollEvents();
    // An enter whose place matched the kept position reported nothing; the
    // next movement is the hand's again.
    m_State.PointerJustEntered = false;
    m_Context->SwapBuffers();
}

void WindowImpl::SetCursorPosition(float x, float y)
{
    glfwSetCursorPos(m_Window, static_cast<double>(x), static_cast<double>(y));
}

void WindowImpl::DisableCursor()
{
    // Raw motion is the mouse's own movement: the pointer warps that capture
    // makes (into the window, back to its centre, again on every focus
    // change) are not reported as movement, so they cannot turn the view.
    if (glfwRawMouseMotionSupported())
        glfwSetInputMode(m_Window, GLFW_RAW_MOUSE_MOTION, GLFW_TRUE);
    glfwSetInputMode(m_Window, GLFW_CURSOR, GLFW_CURSOR_DISABLED);
    m_State.CursorCaptured = true;
    m_State.PointerJustEntered = false;
    // Gives the enter handling a position to restore even if the pointer enters before any
    // movement was reported.
    glfwGetCursorPos(m_Window, &m_State.CursorX, &m_State.CursorY);
}

void WindowImpl::EnableCursor()
{
    glfwSetInputMode(m_Window, GLFW_CURSOR, GLFW_CURSOR_NORMAL);
    m_State.CursorCaptured = false;
    m_State.PointerJustEntered = false;
}

void WindowImpl::ToggleFullscreen()
{
    if (m_Monitor) {
        // m_Monitor tells which way to switch: when set, the window returns to the place and size
        // saved below.
        glfwSetWindowMonitor(m_Window, nullptr, m_SavedX, m_SavedY, m_SavedWidth, m_SavedHeight,
                             m_State.RefreshRate);
        m_Monitor = nullptr;
        return;
    }

    GLFWmonitor* monitor = glfwGetPrimaryMonitor();
    const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
    // Nothing has been changed yet at this point, so the window simply stays as it was.
    if (!mode) {
        ENGINE_WARN("No monitor for full-screen mode");
        return;
    }
    // Read before the switch, since afterwards GLFW would report the full-screen place and size.
    glfwGetWindowPos(m_Window, &m_SavedX, &m_SavedY);
    glfwGetWindowSize(m_Window, &m_SavedWidth, &m_SavedHeight);
    // m_State's width and height are not set here; they follow through the size callback.
    glfwSetWindowMonitor(m_Window, monitor, 0, 0, mode->width, mode->height, m_State.RefreshRate);
    m_Monitor = monitor;
}

void WindowImpl::SetVSync(bool enabled)
{
    // An interval of 1 makes a swap wait for the screen's refresh, 0 swaps at once. GLFW has no
    // call to read it back, so the request is kept for IsVSync.
    glfwSwapInterval(enabled ? 1 : 0);
    m_State.VSync = enabled;
}

} // namespace Engine
