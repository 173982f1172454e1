/*
 * Drives real GLFW windows with input, resizes, full screen switches and a close request, and
 * checks what the engine makes of them. Most tests use a whole application and read the journal
 * its top layer keeps, which Take empties so that each check sees only what came since the last.
 * What the X server does arrives later, so tests poll for events before looking, and wait with a
 * time limit where one poll may not be enough. The last two tests make a window without an
 * application, to see how it behaves with no event callback or a throwing one.
 */
#include <chrono>
#include <functional>
#include <stdexcept>

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include "Engine/core/Input.h"
#include "Engine/core/KeyCodes.h"
#include "Engine/core/WindowImpl.h"
#include "support/LogCapture.h"
#include "support/TestApplication.h"
#include "support/XEvents.h"

using namespace Engine;
using TestSupport::JournalLayer;
using TestSupport::TestApplication;
using Journal = JournalLayer::Journal;

namespace {

// X's names for the keys, not GLFW's codes: the a key is 0x61 = 97 here but comes out as key code
// 65.
constexpr unsigned long XK_a = 0x61;
constexpr unsigned long XK_F4 = 0xffc1;

// A real application whose top layer writes down every event that reaches it.
// Events come from the X server through GLFW's callbacks (and ImGui's, which
// forward to the engine's first), as in the game.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app = std::make_unique<TestApplication>();
        journal = std::make_shared<Journal>();
        app->PushOverlay(new JournalLayer("top", journal));
        window = app->NativeWindow();
        x = std::make_unique<TestSupport::XEvents>(window);
        // Opening the window can raise events of its own. They are taken in and dropped here, so a
        // test starts with an empty journal.
        glfwPollEvents();
        journal->clear();
    }

    // Empties the journal in place, since the layer goes on writing to the same one.
    Journal Take()
    {
        Journal entries = *journal;
        journal->clear();
        return entries;
    }

    // Polls until the condition holds or two seconds have passed.
    bool PollUntil(const std::function<bool()>& condition)
    {
        // The condition is tried before the clock, so one that already holds returns true without
        // handling events. A false return means time ran out.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            // Returns after 20 ms even without an event, so the condition and the deadline are
            // looked at again.
            glfwWaitEventsTimeout(0.02);
        }
        return true;
    }

    // The cast is unchecked and relies on the application's window being a WindowImpl.
    WindowImpl& Impl() { return static_cast<WindowImpl&>(app->GetWindow()); }

    std::unique_ptr<TestApplication> app;
    std::shared_ptr<Journal> journal;
    GLFWwindow* window = nullptr;
    // Declared after app and so destroyed before it, as it works on the application's window.
    std::unique_ptr<TestSupport::XEvents> x;
};

// Input that depends on the window holding the keyboard focus: losing it
// releases every key and button, and GLFW moves the cursor only for the
// focused window. These run alone (see tests/CMakeLists.txt).
using WindowInputSerial = WindowTest;

} // namespace

TEST_F(WindowInputSerial, InputFromTheXServerBecomesEngineEvents)
{
    struct Row {
        const char* what;
        std::function<void()> send;
        Journal seen;
    };
    // The rows run in order and lean on each other: the second press of a finds the key still down
    // and so counts as a repeat, and the third row lets it go. X's buttons 1 and 3 become 0 and 1,
    // while its buttons 4 and 5 are wheel steps of 1 and -1.
    const Row rows[] = {
        {"key press", [&] { x->Key(XK_a, true); }, {"top:KeyPressedEvent: 65", "top:KeyTypedEvent: 97"}},
        {"held key repeats", [&] { x->Key(XK_a, true); }, {"top:KeyPressedEvent: 65 (Repeated)", "top:KeyTypedEvent: 97"}},
        {"key release", [&] { x->Key(XK_a, false); }, {"top:KeyReleasedEvent: 65"}},
        {"left button press", [&] { x->Button(1, true); }, {"top:MouseButtonPressedEvent: 0"}},
        {"right button release", [&] { x->Button(3, false); }, {"top:MouseButtonReleasedEvent: 1"}},
        {"wheel up", [&] { x->Button(4, true); }, {"top:MouseScrolledEvent: 0, 1"}},
        {"wheel down", [&] { x->Button(5, true); }, {"top:MouseScrolledEvent: 0, -1"}},
        {"cursor move", [&] { x->Motion(12, 7); }, {"top:MouseMovedEvent: 12, 7"}},
        {"F4 press stays with the application", [&] { x->Key(XK_F4, true); }, {}},
        {"F4 release passes on", [&] { x->Key(XK_F4, false); }, {"top:KeyReleasedEvent: 293"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        row.send();
        glfwPollEvents();
        // Compares the whole journal, so an event too many fails the row as well as a missing one.
        EXPECT_EQ(Take(), row.seen);
    }
    // The F4 press left nothing in the journal, so its effect is looked for in the application
    // itself.
    EXPECT_TRUE(app->IsEditorShown());
}

TEST_F(WindowTest, ButtonActionsOtherThanPressAndReleaseRaiseNothing)
{
    // GLFW itself never reports them; a callback given one must ignore it.
    GLFWmousebuttonfun installed = glfwSetMouseButtonCallback(window, nullptr);
    // GLFW has no way to ask for a callback, but setting one returns the one before. It is taken
    // off only to get hold of it and put back at once.
    glfwSetMouseButtonCallback(window, installed);
    ASSERT_NE(installed, nullptr);
    installed(window, 0, GLFW_REPEAT, 0);
    installed(window, 0, 7, 0);
    EXPECT_TRUE(Take().empty());
}

TEST_F(WindowInputSerial, KeyPollingSeesAHeldKeyThroughItsRepeats)
{
    EXPECT_FALSE(Input::IsKeyPressed(Key::A));
    x->Key(XK_a, true);
    glfwPollEvents();
    EXPECT_TRUE(Input::IsKeyPressed(Key::A));
    // A second press without a release is a repeat, and polling must not take that for the key
    // being up.
    x->Key(XK_a, true);
    glfwPollEvents();
    EXPECT_TRUE(Input::IsKeyPressed(Key::A));
    x->Key(XK_a, false);
    glfwPollEvents();
    EXPECT_FALSE(Input::IsKeyPressed(Key::A));

    x->Button(1, true);
    glfwPollEvents();
    EXPECT_TRUE(Input::IsMouseButtonPressed(MouseButton::Left));
    EXPECT_FALSE(Input::IsMouseButtonPressed(MouseButton::Right));
}

TEST_F(WindowTest, ResizeStoresTheSizeAndRaisesTheEvent)
{
    glfwSetWindowSize(window, 100, 80);
    // The new size comes back from the X server as an event, so the stored width is waited for.
    // The height arrives with it and needs no wait of its own.
    ASSERT_TRUE(PollUntil([&] { return app->GetWindow().GetWidth() == 100; }));
    EXPECT_EQ(app->GetWindow().GetHeight(), 80u);
    // The grown window may now lie under the shared pointer, which it is told.
    EXPECT_EQ(TestSupport::WithoutPointerMoves(Take()), (Journal{"top:WindowResizeEvent: 100, 80"}));

    // A minimized window reports 0 x 0 (no window manager here to minimize it).
    GLFWwindowsizefun installed = glfwSetWindowSizeCallback(window, nullptr);
    glfwSetWindowSizeCallback(window, installed);
    installed(window, 0, 0);
    EXPECT_EQ(app->GetWindow().GetWidth(), 0u);
    EXPECT_EQ(app->GetWindow().GetHeight(), 0u);
    EXPECT_TRUE(app->IsMinimized());
    // The zero size is stored and makes the application count as minimized, yet no layer hears of
    // it.
    EXPECT_TRUE(Take().empty());
}

TEST_F(WindowTest, FullScreenTwiceRestoresPositionAndSize)
{
    // A place away from the corner, so that a restored position can be told from 0, 0.
    glfwSetWindowPos(window, 30, 40);
    int x0 = 0, y0 = 0;
    ASSERT_TRUE(PollUntil([&] {
        glfwGetWindowPos(window, &x0, &y0);
        return x0 == 30 && y0 == 40;
    }));
    const GLFWvidmode* mode = glfwGetVideoMode(glfwGetPrimaryMonitor());
    ASSERT_NE(mode, nullptr);

    app->GetWindow().ToggleFullscreen();
    // The flag changes within the call, while the size follows with later events.
    EXPECT_TRUE(Impl().IsFullscreen());
    ASSERT_TRUE(PollUntil([&] { return app->GetWindow().GetWidth() == static_cast<uint32_t>(mode->width); }));
    EXPECT_EQ(app->GetWindow().GetHeight(), static_cast<uint32_t>(mode->height));

    app->GetWindow().ToggleFullscreen();
    EXPECT_FALSE(Impl().IsFullscreen());
    ASSERT_TRUE(PollUntil([&] { return app->GetWindow().GetWidth() == TestApplication::Width; }));
    EXPECT_EQ(app->GetWindow().GetHeight(), TestApplication::Height);
    int x1 = 0, y1 = 0;
    // The position is waited for apart from the size, as it may arrive later. On a timeout the
    // last one read is printed.
    EXPECT_TRUE(PollUntil([&] {
        glfwGetWindowPos(window, &x1, &y1);
        return x1 == 30 && y1 == 40;
    })) << x1 << ", " << y1;
}

TEST_F(WindowInputSerial, CursorModesAndPosition)
{
    app->GetWindow().DisableCursor();
    EXPECT_EQ(glfwGetInputMode(window, GLFW_CURSOR), GLFW_CURSOR_DISABLED);
    // While captured, as in play, the position is GLFW's own and unbounded.
    app->GetWindow().SetCursorPosition(-10.0f, 2000.5f);
    // Both numbers lie outside what a free cursor in this window could report, so reading them
    // back shows that nothing clamps them.
    auto [cx, cy] = Input::GetMousePosition();
    EXPECT_FLOAT_EQ(cx, -10.0f);
    EXPECT_FLOAT_EQ(cy, 2000.5f);

    app->GetWindow().EnableCursor();
    EXPECT_EQ(glfwGetInputMode(window, GLFW_CURSOR), GLFW_CURSOR_NORMAL);
}

TEST_F(WindowTest, VSyncIsOffAtStartAndRemembered)
{
    EXPECT_FALSE(app->GetWindow().IsVSync());
    app->GetWindow().SetVSync(true);
    EXPECT_TRUE(app->GetWindow().IsVSync());
}

TEST_F(WindowTest, GlfwErrorsAreLogged)
{
    // Captures before the call, because GLFW reports the bad key while it is being polled. The key
    // then simply counts as not pressed.
    TestSupport::LogCapture log;
    EXPECT_FALSE(Input::IsKeyPressed(-5));
    EXPECT_EQ(log.Count("GLFW Error (65539): Invalid key -5"), 1) << log.Text();
}

TEST_F(WindowTest, CloseRequestFromTheWindowManagerEndsTheRunAfterItsFrame)
{
    TestSupport::XConnection wm;
    ASSERT_TRUE(wm.IsOpen());
    // Sent before Run, the request waits in the queue until the loop polls. If it were not heeded,
    // Run would not return and the test would hang.
    wm.CloseRequest(wm.FindWindowOf(getpid()));
    app->Run();
    EXPECT_FALSE(app->IsRunning());
    // The close is the application's: no layer saw it.
    for (const std::string& entry : Take())
        EXPECT_EQ(entry.find("WindowClose"), std::string::npos);
}

TEST(WindowImpl, EventsMeetingAnEmptyOrThrowingCallbackStopInTheWindow)
{
    WindowSettings settings;
    settings.Width = settings.Height = 64;
    WindowImpl window(settings);
    GLFWwindow* native = window.GetGlfwWindow();
    TestSupport::XEvents x(native);

    x.Key(XK_a, true);
    glfwPollEvents(); // no callback set yet

    TestSupport::LogCapture log;
    // The exception must not travel up through GLFW's C code, so the window has to catch and log
    // it. If it escaped, the poll below would throw.
    window.SetEventCallback([](Event&) { throw std::runtime_error("boom"); });
    x.Key(XK_a, false);
    glfwPollEvents();
    EXPECT_EQ(log.Count("Unhandled exception while dispatching KeyReleased: boom"), 1) << log.Text();
}

TEST(WindowImpl, AWindowMadeFullScreenReturnsToTheCornerAtTheSettingsSize)
{
    WindowSettings settings;
    settings.Width = 64;
    settings.Height = 48;
    // Starting in full screen leaves no earlier windowed place or size to go back to, hence the
    // settings' size and the corner.
    settings.Fullscreen = true;
    WindowImpl window(settings);
    ASSERT_TRUE(glfwGetPrimaryMonitor());
    const GLFWvidmode* mode = glfwGetVideoMode(glfwGetPrimaryMonitor());
    EXPECT_TRUE(window.IsFullscreen());
    EXPECT_EQ(window.GetWidth(), static_cast<uint32_t>(mode->width));
    EXPECT_EQ(window.GetHeight(), static_cast<uint32_t>(mode->height));

    window.ToggleFullscreen();
    GLFWwindow* native = window.GetGlfwWindow();
    // Starting values that differ from the expected ones, so the checks below cannot pass on
    // values never read.
    int width = 0, height = 0, x = -1, y = -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    // Reads the native size and position at least once, in the same round in which the stored size
    // is checked, and gives up after two seconds.
    do {
        glfwWaitEventsTimeout(0.02);
        glfwGetWindowSize(native, &width, &height);
        glfwGetWindowPos(native, &x, &y);
    } while ((window.GetWidth() != 64 || window.GetHeight() != 48) && std::chrono::steady_clock::now() < deadline);
    // No event callback is set: the resize stores the size all the same.
    EXPECT_EQ(window.GetWidth(), 64u);
    EXPECT_FALSE(window.IsFullscreen());
    EXPECT_EQ(width, 64);
    EXPECT_EQ(height, 48);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}
