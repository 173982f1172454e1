// The real program played to its end under the X server: real button presses
// sent to its window, the outcome judged by the pixels the window shows and by
// the program's log. Each scene is a small variant of the start scene.
#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <sys/wait.h>

#include "OverlayPixels.h"
#include "GameProgram.h"
#include "support/ProgramWindow.h"
#include "support/RunFolder.h"
#include "support/XEvents.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using GameTests::Rgb;
using TestSupport::Picture;

namespace {

// Wide enough that the bars (top left) and the monster icons (top right) do
// not overlap, low enough that llvmpipe draws a frame quickly.
constexpr int Width = 520;
constexpr int Height = 150;
constexpr int LeftButton = 1;

// The HUD's bars are 300 pixels long and start 5 pixels in from the left;
// the health bar covers rows 5 to 19, the mana bar rows 20 to 34.
constexpr int BarLeft = 5;
constexpr int HealthRow = 12;
constexpr int ManaRow = 27;

bool IsHealthFill(Rgb c)
{
    return c.R > 150 && c.G < 70 && c.B < 70;
}

bool IsManaFill(Rgb c)
{
    return c.B > 150 && c.R < 70 && c.G < 70;
}

// How many pixels of the bar are filled, counted from its left edge.
int BarFill(const Picture& screen, int row, bool (*isFill)(Rgb))
{
    int length = 0;
    while (BarLeft + length < Width && isFill(screen.At(BarLeft + length, row)))
        ++length;
    return length;
}

// The monster icons: 30 x 30, 5 pixels below the top, the first 5 pixels in
// from the right edge and the others 35 pixels apart leftward. An icon counts
// as shown when its face shows the icon's red.
int IconsShown(const Picture& screen)
{
    int shown = 0;
    for (int i = 0; i < 6; ++i) {
        const int right = Width - 5 - 35 * i;
        int red = 0;
        for (int y = 5; y < 35; ++y)
            for (int x = right - 30; x < right; ++x) {
                const Rgb c = screen.At(x, y);
                red += c.R > 120 && c.R > c.G + 60 && c.R > c.B + 60;
            }
        // The face covers about a quarter of the icon's square.
        shown += red > 30 * 30 / 6;
    }
    return shown;
}

std::string Hud(const Picture& screen)
{
    if (screen.Empty())
        return "no picture of the window";
    return "health " + std::to_string(BarFill(screen, HealthRow, IsHealthFill)) + " pixels, mana " +
           std::to_string(BarFill(screen, ManaRow, IsManaFill)) + " pixels, " + std::to_string(IconsShown(screen)) +
           " icons";
}

// What the window should show once the game has ended: the picture in the
// centre over the clear colour, top row first as the window is read.
std::vector<Rgb> EndScreen(const std::string& picture)
{
    const std::vector<Rgb> bottomFirst =
        GameTests::CentredPictures(Width, Height, {"assets/textures/" + picture}, {0, 77, 128});
    std::vector<Rgb> topFirst;
    for (int y = Height - 1; y >= 0; --y)
        topFirst.insert(topFirst.end(), bottomFirst.begin() + y * Width, bottomFirst.begin() + (y + 1) * Width);
    return topFirst;
}


} // namespace

// Starts the program on a scene from tests/game/scenes and plays it through its window.
class PlayThroughSerial : public ::testing::Test {
protected:
    void Start(const std::string& scene)
    {
        m_Folder.emplace(TestSupport::ReadFile(fs::current_path() / "tests/game/scenes" / scene));
        m_Folder->Write("config.yaml",
                        "window: {width: " + std::to_string(Width) + ", height: " + std::to_string(Height) + "}\n");
        // The program turns its view by however far the pointer stands from
        // the window's centre when it starts; the pointer waits there, where
        // the window opens, so that the hero looks straight ahead.
        m_X.WarpPointer(Width / 2, Height / 2);
        m_Program = std::make_unique<TestSupport::Program>(m_Folder->Path(), true);
        ASSERT_TRUE(m_Program->Started());
        ASSERT_TRUE(m_X.IsOpen());
        m_Window = TestSupport::WaitForWindow(m_X, *m_Program, 30s);
        ASSERT_NE(m_Window, 0u) << m_Program->Output();
    }

    Picture Look() { return m_X.Capture(m_Window, 0, 0, Width, Height); }

    // Looks at the window until what it shows passes the test; false after the timeout.
    bool WaitFor(const std::function<bool(const Picture&)>& test, std::chrono::seconds timeout)
    {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < deadline) {
            const Picture screen = Look();
            if (!screen.Empty() && test(screen))
                return true;
            std::this_thread::sleep_for(20ms);
        }
        return false;
    }

    bool WaitForLog(const std::string& line, std::chrono::seconds timeout)
    {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < deadline) {
            if (m_Program->Output().find(line) != std::string::npos)
                return true;
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }

    // Holds the left button until a fireball is fully charged, then lets go.
    // Charging takes mana out of the bar (12 of 100, 36 pixels), and mana
    // comes back only once the ball is full: the bar growing again after the
    // fall shows the ball is ready, however slowly frames come.
    void ShootFireball()
    {
        const int before = BarFill(Look(), ManaRow, IsManaFill);
        TestSupport::XEvents input = m_X.InputTo(m_Window);
        input.Button(LeftButton, true);
        int lowest = before;
        const bool ready = WaitFor(
            [&](const Picture& screen) {
                const int now = BarFill(screen, ManaRow, IsManaFill);
                lowest = std::min(lowest, now);
                return before - lowest >= 30 && now > lowest;
            },
            30s);
        input.Button(LeftButton, false);
        ASSERT_TRUE(ready) << "the mana bar went from " << before << " to " << lowest << " pixels while charging";
    }

    // The window-manager close ends the still running program with status 0.
    void CloseAndExpectACleanEnd()
    {
        ASSERT_FALSE(m_Program->Wait(0s).has_value()) << "the program ended by itself:\n" << m_Program->Output();
        m_X.CloseRequest(m_Window);
        const std::optional<int> status = m_Program->Wait(30s);
        ASSERT_TRUE(status.has_value()) << "the close request did not end the run";
        const std::string output = m_Program->Output();
        ASSERT_TRUE(WIFEXITED(*status)) << output;
        EXPECT_EQ(WEXITSTATUS(*status), 0) << output;
        EXPECT_EQ(output.find("Sanitizer"), std::string::npos) << output;
    }

    std::optional<TestSupport::RunFolder> m_Folder;
    std::unique_ptr<TestSupport::Program> m_Program;
    TestSupport::XConnection m_X;
    unsigned long m_Window = 0;
};

TEST_F(PlayThroughSerial, SixFireballsAtSixMonstersInARowWinTheGame)
{
    ASSERT_NO_FATAL_FAILURE(Start("six-in-a-row.scene"));
    ASSERT_TRUE(WaitFor(
        [](const Picture& screen) {
            return BarFill(screen, HealthRow, IsHealthFill) >= 298 && BarFill(screen, ManaRow, IsManaFill) >= 298 &&
                   IconsShown(screen) == 6;
        },
        30s))
        << "the HUD never showed full bars and six icons: " << Hud(Look()) << "\n"
        << m_Program->Output();
    // A few frames pass before the first shot, so that the view has settled.
    std::this_thread::sleep_for(1s);

    for (int shot = 1; shot <= 6; ++shot) {
        SCOPED_TRACE("fireball " + std::to_string(shot));
        ASSERT_NO_FATAL_FAILURE(ShootFireball());
        if (shot < 6) {
            // The nearest monster dies and its icon goes.
            ASSERT_TRUE(WaitFor([&](const Picture& screen) { return IconsShown(screen) == 6 - shot; }, 20s))
                << "the fireball did not kill a monster: " << IconsShown(Look()) << " icons shown";
        }
    }
    ASSERT_TRUE(WaitForLog("End of the game: victory", 20s)) << m_Program->Output();
    EXPECT_EQ(m_Program->Output().find("End of the game: defeat"), std::string::npos);

    // The world and the HUD are gone: only the banner over the clear colour.
    const std::vector<Rgb> expected = EndScreen("Victory.png");
    EXPECT_TRUE(WaitFor([&](const Picture& screen) { return GameTests::CountDifferent(screen.Pixels, expected) == 0; },
                        10s))
        << GameTests::CountDifferent(Look().Pixels, expected) << " pixels differ from the victory screen";
    CloseAndExpectACleanEnd();
}

TEST_F(PlayThroughSerial, AMonsterAtTheSpawnEmptiesTheHealthBarAndTheGameIsLost)
{
    ASSERT_NO_FATAL_FAILURE(Start("ambush.scene"));
    // Each strike takes half the health; the monster is knocked back and
    // needs a while to come back for the second.
    EXPECT_TRUE(WaitFor(
        [](const Picture& screen) {
            const int health = BarFill(screen, HealthRow, IsHealthFill);
            return health >= 145 && health <= 155;
        },
        30s))
        << "the health bar never showed half";
    ASSERT_TRUE(WaitForLog("End of the game: defeat", 30s)) << m_Program->Output();
    EXPECT_EQ(m_Program->Output().find("End of the game: victory"), std::string::npos);

    const std::vector<Rgb> expected = EndScreen("Defeat.png");
    EXPECT_TRUE(WaitFor([&](const Picture& screen) { return GameTests::CountDifferent(screen.Pixels, expected) == 0; },
                        10s))
        << GameTests::CountDifferent(Look().Pixels, expected) << " pixels differ from the defeat screen";
    CloseAndExpectACleanEnd();
}
