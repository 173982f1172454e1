#pragma once

#include <string>
#include <sys/types.h>

#include "support/Picture.h"

struct GLFWwindow;
struct _XDisplay;

namespace TestSupport {

// Sends real X events to a GLFW window, as the X server would deliver them for
// the keyboard, the mouse and the window manager. GLFW reads them back in its
// next glfwPollEvents and runs the window's callbacks on them.
class XEvents {
public:
    // Uses GLFW's own connection to the X server.
    explicit XEvents(GLFWwindow* window);
    // Any window, through a connection of the caller's (XConnection::InputTo).
    XEvents(_XDisplay* display, unsigned long window);

    // keysym: an X keysym such as 0x61 ('a') or 0xffc1 (F4).
    void Key(unsigned long keysym, bool press);
    // X buttons: 1 left, 2 middle, 3 right; 4 and 5 scroll up and down.
    void Button(unsigned int button, bool press);
    void Motion(int x, int y);

private:
    _XDisplay* m_Display;
    unsigned long m_Window;
    unsigned long m_Time = 1000;
};

// An own connection to the X server, for looking at other processes' windows.
class XConnection {
public:
    XConnection();
    ~XConnection();
    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;

    bool IsOpen() const { return m_Display != nullptr; }
    // A top-level window whose _NET_WM_PID is pid, or 0.
    unsigned long FindWindowOf(pid_t pid);
    std::string Title(unsigned long window);
    void Size(unsigned long window, int& width, int& height);
    // Asks for the window to be made that size, as a window manager does when
    // the user drags its frame, and waits until the server has done it.
    void Resize(unsigned long window, int width, int height);
    // WM_DELETE_WINDOW, as a window manager sends it for the close button.
    void CloseRequest(unsigned long window);
    // Keys, buttons and motion for another process's window.
    XEvents InputTo(unsigned long window);
    // Moves the pointer to (x, y) of the screen, as a hand would (but in one jump).
    void WarpPointer(int x, int y);
    // The same to (x, y) of the window, counted from its top left corner.
    void WarpPointer(unsigned long window, int x, int y);

    // What the window shows, top row first; empty when the window is gone or
    // not shown.
    Picture Capture(unsigned long window);
    // The same for a rectangle of the window; empty when it does not lie inside.
    Picture Capture(unsigned long window, int x, int y, int width, int height);
    // The window's pixels as a PNG; false when it cannot be read or written.
    bool SavePng(unsigned long window, const std::string& path);

private:
    _XDisplay* m_Display;
};

} // namespace TestSupport
