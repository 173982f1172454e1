// The view the game opens with is the one the start scene sets, wherever the
// pointer stood when the game started: capturing the cursor, the pointer
// entering the window and the focus arriving are not mouse look.
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "GameProgram.h"
#include "support/ProgramWindow.h"
#include "support/RunFolder.h"
#include "support/XEvents.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using TestSupport::Picture;
using TestSupport::Rgb;

namespace {

// The start scene's sky is blue; its walls, floor and props are not.
bool IsSky(Rgb c)
{
    return c.B > c.R + 25;
}

int Channel(Rgb c, int channel)
{
    return channel == 0 ? c.R : channel == 1 ? c.G : c.B;
}

// The HUD's bars and monster icons fill the top 40 rows; the search starts
// below them.
constexpr int BelowTheHud = 45;

// The first row below the HUD in which the sky covers less than half the
// width: the horizon (the top of the arena's wall) in a level view; the HUD's
// edge when looking at the floor, the height when looking at the sky.
int Horizon(const Picture& picture)
{
    for (int y = BelowTheHud; y < picture.Height; ++y) {
        int sky = 0;
        for (int x = 0; x < picture.Width; ++x)
            sky += IsSky(picture.At(x, y)) ? 1 : 0;
        if (sky * 2 < picture.Width)
            return y;
    }
    return picture.Height;
}

// A frame of the scene, not the empty window or the clear colour alone.
bool ShowsTheScene(const Picture& picture)
{
    if (picture.Empty())
        return false;
    int changes = 0;
    for (size_t i = 1; i < picture.Pixels.size(); ++i)
        for (int channel = 0; channel < 3; ++channel)
            changes += Channel(picture.Pixels[i], channel) != Channel(picture.Pixels[i - 1], channel) ? 1 : 0;
    return changes > picture.Width * 10;
}

// The mean difference of two pictures of one size over blocks of 20 x 20
// pixels: small for the same view (the torch flickers), large when the view
// has turned.
double BlockDifference(const Picture& a, const Picture& b)
{
    double total = 0.0;
    int blocks = 0;
    for (int by = 0; by + 20 <= a.Height; by += 20) {
        for (int bx = 0; bx + 20 <= a.Width; bx += 20) {
            for (int channel = 0; channel < 3; ++channel) {
                double sumA = 0.0, sumB = 0.0;
                for (int y = by; y < by + 20; ++y)
                    for (int x = bx; x < bx + 20; ++x) {
                        sumA += Channel(a.At(x, y), channel);
                        sumB += Channel(b.At(x, y), channel);
                    }
                total += std::abs(sumA - sumB) / 400.0;
            }
            ++blocks;
        }
    }
    return blocks ? total / (blocks * 3) : 0.0;
}

struct FirstFrames {
    std::vector<Picture> Pictures;
    std::string Output;
};

// Starts the game in a window of the given size with the pointer at (x, y)
// of the screen and records what it shows in its first two seconds of frames.
FirstFrames StartWithPointerAt(int width, int height, int x, int y)
{
    FirstFrames result;
    TestSupport::RunFolder folder;
    folder.Write("config.yaml", "window: {width: " + std::to_string(width) + ", height: " + std::to_string(height) +
                                    "}\n");

    TestSupport::XConnection x11;
    EXPECT_TRUE(x11.IsOpen());
    if (!x11.IsOpen())
        return result;
    x11.WarpPointer(x, y);

    TestSupport::Program program(folder.Path(), true);
    EXPECT_TRUE(program.Started());
    // The main loop starts right after the start-up summary line.
    unsigned long window = 0;
    const auto showsTheScene = [&] {
        const std::string output = program.Output();
        const bool running = output.find("Files loaded successfully!") != std::string::npos ||
                             output.find("Not every file could be read at start") != std::string::npos;
        if (!running)
            return false;
        Picture picture = x11.Capture(window = x11.FindWindowOf(program.Pid()));
        if (!ShowsTheScene(picture))
            return false;
        result.Pictures.push_back(std::move(picture));
        return true;
    };
    if (!TestSupport::WaitForWindow(x11, program, 120s, showsTheScene) && !window)
        window = x11.FindWindowOf(program.Pid());
    if (!result.Pictures.empty()) {
        const auto end = std::chrono::steady_clock::now() + 2s;
        while (std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(400ms);
            Picture picture = x11.Capture(window);
            if (ShowsTheScene(picture))
                result.Pictures.push_back(std::move(picture));
        }
    }
    if (window) {
        x11.CloseRequest(window);
        program.Wait(60s);
    }
    result.Output = program.Output();
    return result;
}

} // namespace

TEST(FirstViewSerial, IsLevelAndTheSameWhereverThePointerWas)
{
    struct Pointer {
        const char* Where;
        int X; // on the screen; the window opens at the screen's top left corner
        int Y;
    };
    for (const auto& [width, height] : {std::pair{640, 400}, std::pair{800, 500}}) {
        const Pointer pointers[] = {
            {"corner", 0, 0}, {"centre", width / 2, height / 2}, {"outside", width + 200, height + 150}};
        std::vector<Picture> firsts;
        for (const Pointer& pointer : pointers) {
            SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height) + ", pointer at the " + pointer.Where);
            const FirstFrames frames = StartWithPointerAt(width, height, pointer.X, pointer.Y);
            ASSERT_GE(frames.Pictures.size(), 2u) << "no frames seen:\n" << frames.Output;
            for (size_t i = 0; i < frames.Pictures.size(); ++i) {
                const Picture& picture = frames.Pictures[i];
                ASSERT_EQ(picture.Width, width);
                ASSERT_EQ(picture.Height, height);
                // The head's rotation in the scene file is level: the horizon
                // lies in the picture's middle band.
                const int horizon = Horizon(picture);
                EXPECT_GT(horizon, height * 3 / 10) << "frame " << i << " looks down at the floor";
                EXPECT_LT(horizon, height * 7 / 10) << "frame " << i << " looks up at the sky";
                EXPECT_LT(BlockDifference(picture, frames.Pictures.front()), 8.0) << "frame " << i << " turned";
            }
            firsts.push_back(frames.Pictures.front());
        }
        for (size_t i = 1; i < firsts.size(); ++i)
            EXPECT_LT(BlockDifference(firsts[i], firsts.front()), 8.0)
                << width << " x " << height << ": the first view with the pointer at the " << pointers[i].Where
                << " differs from the one at the " << pointers[0].Where;
    }
}
