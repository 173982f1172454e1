// The menu overlay on a real application: its keys, the cursor it frees, the
// exposure steps, and the pictures it draws (read back from the window).
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include <glad/gl.h>
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include "Engine/core/KeyCodes.h"
#include "Engine/core/WindowImpl.h"
#include "Engine/core/events/KeyEvents.h"
#include "Engine/core/events/WindowEvents.h"
#include "Engine/renderer/Renderer.h"
#include "Engine/renderer/opengl/ImageFile.h"
#include "GameEvents.h"
#include "overlays/MenuLayer.h"
#include "OverlayPixels.h"
#include "support/LogCapture.h"
#include "support/TestApplication.h"

using namespace Engine;
using GameTests::CentredPictures;
using GameTests::CountDifferent;
using TestSupport::TestApplication;

namespace {

constexpr const char* ControlsFile = "assets/textures/Controls.png";
constexpr const char* VictoryFile = "assets/textures/Victory.png";
constexpr const char* DefeatFile = "assets/textures/Defeat.png";

// The menu over a stand-in world layer that writes down every event reaching
// it and the menu events' state.
class MenuTest : public ::testing::Test {
protected:
    // The world goes in as a layer and the menu as an overlay above it, so a key that reaches the
    // world's journal has passed the menu first.
    void SetUp() override
    {
        app = std::make_unique<TestApplication>();
        world = new TestSupport::JournalLayer("world", journal);
        // Keeps the open state of each menu event the world receives, in order. AsGameEvent gives
        // null for other events, which are skipped here.
        world->OnEventHook = [this](Event& event) {
            if (auto* menuEvent = AsGameEvent<MenuEvent>(event, GameEventType::Menu))
                menuEvents.push_back(menuEvent->IsOpen());
        };
        app->PushLayer(world);
        menu = new MenuLayer();
        app->PushOverlay(menu);
        // Drops what was written while the layers were pushed, so counts start with the test's own
        // events.
        journal->clear();
    }

    // The application must go first. Members are destroyed in reverse order, so without this the
    // journal and menuEvents would be gone while the world layer, whose hook writes to them, still
    // lived.
    void TearDown() override { app.reset(); }

    // Sends the key through the application like a real one and returns whether a layer marked it
    // as handled.
    bool Press(int key, bool repeat = false)
    {
        KeyPressedEvent event(key, repeat);
        app->OnEvent(event);
        return event.Handled;
    }

    std::unique_ptr<TestApplication> app;
    std::shared_ptr<TestSupport::JournalLayer::Journal> journal = std::make_shared<TestSupport::JournalLayer::Journal>();
    std::vector<bool> menuEvents;
    // Plain pointers to layers handed to the application; the tests never delete them, and they
    // must not be used after the reset in TearDown.
    TestSupport::JournalLayer* world = nullptr;
    MenuLayer* menu = nullptr;
};

} // namespace

TEST_F(MenuTest, EscapeTogglesTheMenuOnEveryRepeatAndNoKeyIsHandled)
{
    EXPECT_EQ(menu->GetName(), "Menu");
    EXPECT_FALSE(menu->IsMenuOpen());
    EXPECT_FALSE(Press(Key::Escape));
    EXPECT_TRUE(menu->IsMenuOpen());
    EXPECT_FALSE(Press(Key::Escape, true));
    EXPECT_FALSE(menu->IsMenuOpen());
    EXPECT_FALSE(Press(Key::Escape, true));
    EXPECT_TRUE(menu->IsMenuOpen());
    EXPECT_EQ(menuEvents, (std::vector<bool>{true, false, true}));
    // Three flips from closed end in open, so the cursor is free.
    EXPECT_EQ(glfwGetInputMode(app->NativeWindow(), GLFW_CURSOR), GLFW_CURSOR_NORMAL);

    // F1 repeats flip the controls as well; every key goes on to the world.
    EXPECT_FALSE(Press(Key::F1));
    EXPECT_FALSE(Press(Key::F1, true));
    EXPECT_FALSE(Press(Key::F1, true));
    EXPECT_TRUE(menu->AreControlsShown());
    EXPECT_FALSE(Press('W'));
    int keys = 0;
    // rfind with position 0 finds the text only at the start of the entry, so this adds 1 for each
    // key event the world wrote down.
    for (const std::string& entry : *journal)
        keys += entry.rfind("world:KeyPressedEvent", 0) == 0;
    // Three times Escape, three times F1 and one W. They arrive although the menu is open, since
    // it marks no key as handled.
    EXPECT_EQ(keys, 7);

    WindowResizeEvent resize(1920, 1080);
    app->OnEvent(resize);
    EXPECT_FALSE(resize.Handled);
    // A scale of 2 divided by the window's size maps that many units to the whole width or height,
    // so one unit of the menu's camera is one pixel after the resize.
    EXPECT_FLOAT_EQ(menu->GetCamera().Projection[0][0], 2.0f / 1920.0f);
    EXPECT_FLOAT_EQ(menu->GetCamera().Projection[1][1], 2.0f / 1080.0f);
}

TEST_F(MenuTest, ExposureStepsAreUnboundedAndEachIsLogged)
{
    TestSupport::LogCapture log;
    // The sums below count from 1, so another starting value would make them meaningless.
    ASSERT_FLOAT_EQ(Renderer::GetSettings().Exposure, 1.0f);
    for (int i = 0; i < 15; ++i)
        EXPECT_FALSE(Press(i % 2 ? Key::KeypadSubtract : Key::Comma, i > 0));
    // Fifteen steps of 0.1 down from 1.0 give -0.5: the exposure goes through 0 without stopping.
    // Comma and keypad minus take turns, and all presses but the first are repeats.
    EXPECT_NEAR(Renderer::GetSettings().Exposure, -0.5f, 1e-4f);
    EXPECT_EQ(log.Count("exposure set to"), 15) << log.Text();

    for (int key : {Key::Period, Key::KeypadAdd, Key::Period})
        EXPECT_FALSE(Press(key));
    // Three steps up from -0.5 give -0.2, and the log count goes from 15 to 18.
    EXPECT_NEAR(Renderer::GetSettings().Exposure, -0.2f, 1e-4f);
    EXPECT_EQ(log.Count("exposure set to"), 18);
}

TEST_F(MenuTest, DrawsTheControlsAndTheEndPictureInThatOrder)
{
    // The pictures are made for these placements, one texel to a pixel.
    for (const auto& [file, width, height] : {std::tuple{ControlsFile, 1238u, 700u}, std::tuple{VictoryFile, 700u, 126u},
                                              std::tuple{DefeatFile, 700u, 126u}}) {
        std::string error;
        const auto image = OpenGL::ImageFile::Load(file, error);
        EXPECT_EQ(image.Width, width) << file << error;
        EXPECT_EQ(image.Height, height) << file;
    }

    // Pushed after the menu, so it lies above it and reads the window once the menu has drawn.
    auto probe = new GameTests::PixelProbe(TestApplication::Width, TestApplication::Height);
    app->PushOverlay(probe);
    const int w = TestApplication::Width, h = TestApplication::Height;
    const GameTests::Rgb black{0, 0, 0};
    // Runs one frame and returns its pixels, so a key or an outcome must come before the call to
    // be seen.
    auto shown = [&] {
        app->RunFrame();
        return probe->Pixels();
    };
    // Builds the picture to compare with: the files are laid centred on black in the order of the
    // list, a later one over an earlier one.
    auto expect = [&](const std::vector<std::string>& pictures) { return CentredPictures(w, h, pictures, black); };

    EXPECT_EQ(CountDifferent(shown(), expect({})), 0) << "nothing before a key or the end";
    Press(Key::F1);
    EXPECT_EQ(CountDifferent(shown(), expect({ControlsFile})), 0);
    // Hides the controls again; left open, they would cover the end picture checked next.
    Press(Key::F1);

    RaiseGameLost();
    EXPECT_EQ(menu->GetEndScreen(), MenuLayer::EndScreen::Defeat);
    EXPECT_TRUE(app->IsQueuedForRemoval(world)) << "the topmost layer below the overlays goes";
    EXPECT_EQ(CountDifferent(shown(), expect({DefeatFile})), 0);
    // Guards the checks around it: if the two end pictures looked alike in this window, a menu
    // stuck on the first outcome would pass.
    EXPECT_GT(CountDifferent(expect({DefeatFile}), expect({VictoryFile})), 200) << "the two pictures differ here";
    RaiseGameWon();
    EXPECT_EQ(CountDifferent(shown(), expect({VictoryFile})), 0) << "the last outcome shows";

    // The controls sheet lies in front of the end picture, so it covers it...
    Press(Key::F1);
    // Both pictures are centred and the controls, at 1238 x 700, are larger than the end picture's
    // 700 x 126 both ways, so no pixel of the latter may show.
    EXPECT_EQ(CountDifferent(shown(), expect({ControlsFile})), 0);
    // ...and without depth testing the painter's order shows: controls first.
    app->PushLayer(new GameTests::UpdateHook([] { glDisable(GL_DEPTH_TEST); }));
    // With the depth test off, what is drawn last wins. The end picture on top therefore proves
    // that the controls are drawn before it, which depth hides in the check above.
    EXPECT_EQ(CountDifferent(shown(), expect({ControlsFile, VictoryFile})), 0);
}

namespace {

struct WindowSize {
    uint32_t Width;
    uint32_t Height;
};

// GoogleTest finds this by the type's namespace and uses it to print the parameter, so it has to
// stay beside WindowSize.
void PrintTo(const WindowSize& size, std::ostream* out)
{
    *out << size.Width << " x " << size.Height;
}

// Opening the menu moves the real cursor, which needs the pointer of the X
// server to itself: these run alone.
class MenuCursorSerial : public ::testing::TestWithParam<WindowSize> {};

} // namespace

TEST_P(MenuCursorSerial, OpeningTheMenuFreesTheCursorAtTheWindowsCentreInWholePixels)
{
    WindowSettings settings;
    settings.Width = GetParam().Width;
    settings.Height = GetParam().Height;
    // Its own application and not the fixture's, because the window's size must come from the
    // parameter.
    Application app(DisplaySettings{}, settings);
    app.PushOverlay(new MenuLayer());
    GLFWwindow* window = Engine::GlfwWindowOf(app.GetWindow());
    // Starts from a captured cursor, so that finding it free after the key is a real change.
    app.GetWindow().DisableCursor();

    KeyPressedEvent escape(Key::Escape, false);
    app.OnEvent(escape);
    EXPECT_EQ(glfwGetInputMode(window, GLFW_CURSOR), GLFW_CURSOR_NORMAL);
    double x = 0.0, y = 0.0;
    glfwGetCursorPos(window, &x, &y);
    // Half of 1280 and half of 1281 both have to give 640, and half of 750 and of 751 both 375:
    // the odd sizes would be 640.5 and 375.5, and the half pixel is dropped.
    EXPECT_EQ(x, 640.0);
    EXPECT_EQ(y, 375.0);

    // The same event object can go round again, since the menu leaves it unhandled.
    app.OnEvent(escape);
    EXPECT_EQ(glfwGetInputMode(window, GLFW_CURSOR), GLFW_CURSOR_DISABLED);
}

INSTANTIATE_TEST_SUITE_P(EvenAndOdd, MenuCursorSerial, ::testing::Values(WindowSize{1280, 750}, WindowSize{1281, 751}),
                         [](const ::testing::TestParamInfo<WindowSize>& info) {
                             // Names the cases by size, such as 1281x751. GoogleTest allows only
                             // letters, digits and underscores here, hence the plain x.
                             return std::to_string(info.param.Width) + "x" + std::to_string(info.param.Height);
                         });

TEST_F(MenuTest, EachKeyDoesItsOneThing)
{
    // The full-screen state is asked of the concrete window class.
    auto& window = static_cast<WindowImpl&>(app->GetWindow());
    const struct {
        const char* What;
        int Key;
        bool Menu;       // the menu mode flips
        bool Controls;   // the controls picture flips
        bool FullScreen; // full-screen mode flips
        float Exposure;  // the exposure's step
    } rows[] = {
        {"Escape", Key::Escape, true, false, false, 0.0f},
        {"F1", Key::F1, false, true, false, 0.0f},
        {"F11", Key::F11, false, false, true, 0.0f},
        {"comma", Key::Comma, false, false, false, -0.1f},
        {"keypad minus", Key::KeypadSubtract, false, false, false, -0.1f},
        {"period", Key::Period, false, false, false, 0.1f},
        {"keypad plus", Key::KeypadAdd, false, false, false, 0.1f},
        {"F2 (the HUD's)", Key::F2, false, false, false, 0.0f},
        {"page up", Key::PageUp, false, false, false, 0.0f},
        {"space", Key::Space, false, false, false, 0.0f},
        {"W", Key::W, false, false, false, 0.0f},
    };
    for (const auto& row : rows) {
        // A first press and then a repeat must do the same. The pair also flips each mode back, so
        // the next key starts with the modes as they were.
        for (bool repeat : {false, true}) {
            SCOPED_TRACE(testing::Message() << row.What << (repeat ? ", repeated" : ""));
            const bool menuBefore = menu->IsMenuOpen();
            const bool controlsBefore = menu->AreControlsShown();
            const bool fullBefore = window.IsFullscreen();
            const float exposureBefore = Renderer::GetSettings().Exposure;
            EXPECT_FALSE(Press(row.Key, repeat));
            // Comparing with != works as a flip: where the row says true the state must be the
            // opposite of before, where it says false it must be unchanged.
            EXPECT_EQ(menu->IsMenuOpen(), menuBefore != row.Menu);
            EXPECT_EQ(menu->AreControlsShown(), controlsBefore != row.Controls);
            EXPECT_EQ(window.IsFullscreen(), fullBefore != row.FullScreen);
            // Compares the change and not the value, because the steps of earlier rows are still
            // in the exposure: it is down by 0.4 after the two minus keys and back after the two
            // plus keys.
            EXPECT_NEAR(Renderer::GetSettings().Exposure - exposureBefore, row.Exposure, 1e-5f);
        }
    }
    EXPECT_FALSE(window.IsFullscreen()) << "twice F11 is windowed again";
    // The renderer's settings do not belong to the application object. Small rounding errors of
    // the eight steps could stay in them, so the starting value is set again.
    Renderer::SetExposure(1.0f);
}

TEST_F(MenuTest, ClosingTheMenuCapturesTheCursorBeforeTellingTheWorldAndOpeningFreesItAfter)
{
    GLFWwindow* window = app->NativeWindow();
    std::vector<int> cursorAtEvent;
    // Takes the place of the hook from SetUp, so menuEvents stays empty in this test; what counts
    // here is the cursor's mode at the moment the world is told.
    world->OnEventHook = [&](Event& event) {
        if (AsGameEvent<MenuEvent>(event, GameEventType::Menu))
            cursorAtEvent.push_back(glfwGetInputMode(window, GLFW_CURSOR));
    };
    // The world layer captures the cursor when it attaches.
    app->GetWindow().DisableCursor();
    const struct {
        const char* What;
        bool Repeat;
        bool Open;
        int CursorAfter;
    } rows[] = {
        {"open", false, true, GLFW_CURSOR_NORMAL},
        {"close by a repeat", true, false, GLFW_CURSOR_DISABLED},
        {"open by a repeat", true, true, GLFW_CURSOR_NORMAL},
        {"close", false, false, GLFW_CURSOR_DISABLED},
    };
    // Each row goes on from the state the one before left, so their order must stay: open, close,
    // open, close.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.What);
        // Emptied for each row, so the comparison below also shows that one press sends exactly
        // one menu event.
        cursorAtEvent.clear();
        Press(Key::Escape, row.Repeat);
        EXPECT_EQ(menu->IsMenuOpen(), row.Open);
        // Either way the world hears of it while the cursor is still captured.
        EXPECT_EQ(cursorAtEvent, std::vector<int>{GLFW_CURSOR_DISABLED});
        // On opening, the mode has changed since the event, so the cursor is freed after it. On
        // closing it was already captured at the event, so that came first.
        EXPECT_EQ(glfwGetInputMode(window, GLFW_CURSOR), row.CursorAfter);
    }
}
