#pragma once

#include <cstdint>
#include <string>
#include <vector>
#include <sys/types.h>
#include <vector>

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
    // WM_DELETE_WINDOW, as a window manager sends it for the close button.
    void CloseRequest(unsigned long window);
    // Keys, buttons and motion for another process's window.
    XEvents InputTo(unsigned long window);
    // One pixel's red, green and blue (0 to 255 each, packed 0xRRGGBB); 0 when
    // it cannot be read.
    unsigned long Pixel(unsigned long window, int x, int y);
    // The window's pixels, 0xRRGGBB row by row; empty when they cannot be read.
    std::vector<unsigned long> Pixels(unsigned long window, int& width, int& height);
    // The window's pixels as a PNG; false when it cannot be read or written.
    bool SavePng(unsigned long window, const std::string& path);

    // Moves the pointer to (x, y) of the screen, as a hand would (but in one jump).
    void WarpPointer(int x, int y);
    // The window's place on the screen.
    void Position(unsigned long window, int& x, int& y);

    // What the window shows, row by row from the top, three bytes (red, green,
    // blue) a pixel; empty when it cannot be read.
    struct Picture {
        int Width = 0;
        int Height = 0;
        std::vector<std::uint8_t> Rgb;
        const std::uint8_t* At(int x, int y) const { return &Rgb[(static_cast<size_t>(y) * Width + x) * 3]; }
    };
    Picture Capture(unsigned long window);
    // The same for a rectangle of the window; empty when it does not lie inside.
    Picture Capture(unsigned long window, int x, int y, int width, int height);

    // Input as the server delivers it to the window (see XEvents for the codes).
    void Key(unsigned long window, unsigned long keysym, bool press);
    void Button(unsigned long window, unsigned int button, bool press);
    void Motion(unsigned long window, int x, int y);

    // What the window shows in the rectangle: red, green, blue bytes per
    // pixel, top row first; empty when the window is gone or the rectangle
    // does not lie inside it.
    std::vector<uint8_t> Pixels(unsigned long window, int x, int y, int width, int height);

private:
    _XDisplay* m_Display;
    unsigned long m_Time = 1000;
};

} // namespace TestSupport
