/*
 * Feeds synthetic keyboard, mouse and close events to X windows, and finds, resizes and captures
 * windows through a separate server connection. Key, Button and Motion stamp an event with a
 * rising time and pass it on to Send, which CloseRequest uses too. XConnection opens its display
 * in the constructor, so IsOpen has to be true before its other methods are called; XEvents only
 * borrows a display and must not be used once that connection is closed. FindWindowOf and both
 * Capture overloads make their requests under a temporary error handler and sync before they put
 * the old one back.
 */
#include "support/XEvents.h"

#include <GLFW/glfw3.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stb/stb_image_write.h>

#include <vector>

// From GLFW's native-access header, which would drag in XRandR's headers.
extern "C" Display* glfwGetX11Display(void);
extern "C" Window glfwGetX11Window(GLFWwindow* window);

namespace TestSupport {

namespace {

// The mask decides who gets the event: with propagation off, the clients that selected one of its
// bits on this window, or with NoEventMask the client that created the window.
void Send(Display* display, Window window, XEvent& event, long mask)
{
    XSendEvent(display, window, False, mask, &event);
    // Once the server has handled the request, the event is on its way back.
    XSync(display, False);
}

// Other processes' windows come and go while we look at them; a request on
// one that just went must not end this process (Xlib's default handler does).
int IgnoreXErrors(Display*, XErrorEvent*)
{
    return 0;
}

// The initializer leaves the modifier state at zero, so the key arrives as if no Shift or Control
// were held.
void SendKey(Display* display, Window window, Time time, unsigned long keysym, bool press)
{
    XEvent event{};
    XKeyEvent& key = event.xkey;
    key.type = press ? KeyPress : KeyRelease;
    key.display = display;
    key.window = window;
    key.root = DefaultRootWindow(display);
    key.time = time;
    key.x = key.y = 1;
    key.keycode = XKeysymToKeycode(display, keysym);
    key.same_screen = True;
    Send(display, window, event, press ? KeyPressMask : KeyReleaseMask);
}

void SendButton(Display* display, Window window, Time time, unsigned int button, bool press)
{
    XEvent event{};
    XButtonEvent& click = event.xbutton;
    click.type = press ? ButtonPress : ButtonRelease;
    click.display = display;
    click.window = window;
    click.root = DefaultRootWindow(display);
    click.time = time;
    click.x = click.y = 1;
    click.button = button;
    click.same_screen = True;
    Send(display, window, event, press ? ButtonPressMask : ButtonReleaseMask);
}

void SendMotion(Display* display, Window window, Time time, int x, int y)
{
    XEvent event{};
    XMotionEvent& motion = event.xmotion;
    motion.type = MotionNotify;
    motion.display = display;
    motion.window = window;
    motion.root = DefaultRootWindow(display);
    motion.time = time;
    motion.x = x;
    motion.y = y;
    motion.same_screen = True;
    Send(display, window, event, PointerMotionMask);
}

} // namespace

XEvents::XEvents(GLFWwindow* window) : m_Display(glfwGetX11Display()), m_Window(glfwGetX11Window(window)) {}

XEvents::XEvents(Display* display, unsigned long window) : m_Display(display), m_Window(window) {}

void XEvents::Key(unsigned long keysym, bool press)
{
    // Each event is stamped 100 ms after the last: m_Time starts at 1000, so the first three carry
    // 1100, 1200 and 1300, whatever mix of keys, buttons and motion they are.
    SendKey(m_Display, m_Window, m_Time += 100, keysym, press);
}

void XEvents::Button(unsigned int button, bool press)
{
    SendButton(m_Display, m_Window, m_Time += 100, button, press);
}

void XEvents::Motion(int x, int y)
{
    SendMotion(m_Display, m_Window, m_Time += 100, x, y);
}

XConnection::XConnection() : m_Display(XOpenDisplay(nullptr)) {}

XConnection::~XConnection()
{
    if (m_Display)
        XCloseDisplay(m_Display);
}

unsigned long XConnection::FindWindowOf(pid_t pid)
{
    // True means look up without creating: if no client ever named this atom, no window can carry
    // the property, and the search ends here.
    const Atom pidAtom = XInternAtom(m_Display, "_NET_WM_PID", True);
    if (pidAtom == None)
        return 0;
    // Brings in the errors of earlier requests first, so that they still reach the handler that
    // was in place for them.
    XSync(m_Display, False);
    const auto previousHandler = XSetErrorHandler(IgnoreXErrors);
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(m_Display, DefaultRootWindow(m_Display), &root, &parent, &children, &count)) {
        XSetErrorHandler(previousHandler);
        return 0;
    }
    Window found = 0;
    for (unsigned int i = 0; i < count && !found; ++i) {
        Atom type = None;
        int format = 0;
        unsigned long items = 0, remaining = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(m_Display, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items,
                               &remaining, &data) == Success &&
            data) {
            // Xlib hands 32-bit properties back as an array of long, even where long has 64 bits,
            // so the value is read as unsigned long and not as a 32-bit integer.
            if (items == 1 && static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == pid)
                found = children[i];
            XFree(data);
        }
    }
    if (children)
        XFree(children);
    // X errors arrive asynchronously; waiting here lets late ones meet IgnoreXErrors before the
    // old handler is back.
    XSync(m_Display, False);
    XSetErrorHandler(previousHandler);
    return found;
}

std::string XConnection::Title(unsigned long window)
{
    char* name = nullptr;
    std::string title;
    if (XFetchName(m_Display, window, &name) && name) {
        title = name;
        XFree(name);
    }
    return title;
}

void XConnection::Size(unsigned long window, int& width, int& height)
{
    XWindowAttributes attributes{};
    XGetWindowAttributes(m_Display, window, &attributes);
    width = attributes.width;
    height = attributes.height;
}

void XConnection::Resize(unsigned long window, int width, int height)
{
    XResizeWindow(m_Display, window, static_cast<unsigned int>(width), static_cast<unsigned int>(height));
    XSync(m_Display, False);
}

void XConnection::CloseRequest(unsigned long window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(m_Display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(m_Display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    Send(m_Display, window, event, NoEventMask);
}

void XConnection::WarpPointer(int x, int y)
{
    WarpPointer(DefaultRootWindow(m_Display), x, y);
}

void XConnection::WarpPointer(unsigned long window, int x, int y)
{
    XWarpPointer(m_Display, None, window, 0, 0, 0, 0, x, y);
    XSync(m_Display, False);
}

namespace {

// One channel of an X pixel as a byte, whatever the visual's masks and the
// server's byte order.
std::uint8_t Channel(unsigned long pixel, unsigned long mask)
{
    // A zero mask has no set bit, so the loop below would never end on it.
    if (!mask)
        return 0;
    // Moves the mask down to bit 0, then scales the channel to 0-255. With mask 0xf800 and pixel
    // 0x8000, shift ends at 11 and mask at 31; the channel is 16, and 16 * 255 / 31 gives 131.
    int shift = 0;
    while (!(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return static_cast<std::uint8_t>(((pixel >> shift) & mask) * 255 / mask);
}

} // namespace

Picture XConnection::Capture(unsigned long window, int x, int y, int width, int height)
{
    Picture picture;
    if (width <= 0 || height <= 0)
        return picture;
    // A window that is gone or unmapped, or a rectangle outside it, is an X
    // error: it gives an empty picture, not the default handler's exit.
    const auto previousHandler = XSetErrorHandler(IgnoreXErrors);
    XImage* image = XGetImage(m_Display, window, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height),
                              AllPlanes, ZPixmap);
    XSync(m_Display, False);
    XSetErrorHandler(previousHandler);
    if (!image)
        return picture;
    picture.Width = width;
    picture.Height = height;
    picture.Pixels.reserve(static_cast<size_t>(width) * height);
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            const unsigned long pixel = XGetPixel(image, column, row);
            picture.Pixels.push_back(
                {Channel(pixel, image->red_mask), Channel(pixel, image->green_mask), Channel(pixel, image->blue_mask)});
        }
    }
    XDestroyImage(image);
    return picture;
}

Picture XConnection::Capture(unsigned long window)
{
    XWindowAttributes attributes{};
    const auto previousHandler = XSetErrorHandler(IgnoreXErrors);
    const bool viewable =
        XGetWindowAttributes(m_Display, window, &attributes) && attributes.map_state == IsViewable;
    XSync(m_Display, False);
    XSetErrorHandler(previousHandler);
    if (!viewable)
        return {};
    // The window can still vanish between the two calls; the other overload then returns an empty
    // picture by itself.
    return Capture(window, 0, 0, attributes.width, attributes.height);
}

// Each call returns an object whose clock starts at 1000 again; keep one for a whole sequence so
// that its times go on rising.
XEvents XConnection::InputTo(unsigned long window)
{
    return XEvents(m_Display, window);
}

bool XConnection::SavePng(unsigned long window, const std::string& path)
{
    const Picture picture = Capture(window);
    if (picture.Empty())
        return false;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(picture.Pixels.size() * 3);
    for (const Rgb& pixel : picture.Pixels)
        bytes.insert(bytes.end(), {static_cast<std::uint8_t>(pixel.R), static_cast<std::uint8_t>(pixel.G),
                                   static_cast<std::uint8_t>(pixel.B)});
    // Rows are packed without padding, so the stride is three bytes per pixel: 192 for a picture
    // 64 pixels wide.
    return stbi_write_png(path.c_str(), picture.Width, picture.Height, 3, bytes.data(), picture.Width * 3) != 0;
}


} // namespace TestSupport
