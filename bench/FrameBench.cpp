// Frame benchmark: starts the game as the program does (window, services,
// world layer with the start scene, HUD and menu overlays), runs a fixed
// number of frames and prints the median time of a frame and of each of its
// phases. The GPU is waited for at every phase boundary so that each phase is
// charged with its own work.
//
//     xvfb-run -a -s "-screen 0 1280x800x24" build/release/bench_frame [frames] [screenshot.png]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <glad/gl.h>
#include <stb_image_write.h>

#include "Engine/core/ImGuiAPI.h"
#include "Engine/renderer/RenderCalls.h"
#include "Engine/scene/Scene.h"
#include "ExampleLayer.h"
#include "GameApp.h"

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void Screenshot(const char* path, int width, int height)
{
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    stbi_flip_vertically_on_write(1);
    if (stbi_write_png(path, width, height, 3, pixels.data(), width * 3) == 0)
        std::fprintf(stderr, "cannot write %s\n", path);
}

} // namespace

int main(int argc, char** argv)
{
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 120;
    const char* screenshot = argc > 2 ? argv[2] : nullptr;

    Engine::WindowSettings window;
    window.Title = "Ember Vigil frame benchmark";
    window.Width = 1280;
    window.Height = 720;
    GameApp app(Engine::DisplaySettings{}, window);

    std::shared_ptr<Engine::Scene> scene;
    std::vector<Engine::Layer*> overlays;
    for (Engine::Layer* layer : app.GetLayerStack()) {
        if (auto* world = dynamic_cast<ExampleLayer*>(layer))
            scene = world->GetScene();
        else
            overlays.push_back(layer);
    }
    if (!scene) {
        std::fprintf(stderr, "the world layer has no scene\n");
        return 1;
    }

    struct Phases {
        std::vector<double> Frame, FixedStep, SceneRender, PostProcess, Overlays, Interface, Swap;
    } times;
    Clock::time_point beforePost;
    scene->SetBeforePostProcess([&beforePost] {
        glFinish();
        beforePost = Clock::now();
    });

    // A frame a little longer than the fixed step: one fixed step every frame.
    const float step = 1.0f / 60.0f + 1e-4f;
    for (int i = 0; i < frames; ++i) {
        const auto start = Clock::now();
        Engine::RenderCalls::Clear();
        scene->OnUpdate(step);
        glFinish();
        const auto updated = Clock::now();
        scene->OnRender();
        glFinish();
        const auto rendered = Clock::now();
        for (Engine::Layer* overlay : overlays)
            overlay->OnUpdate(step);
        glFinish();
        const auto overlaid = Clock::now();
        Engine::ImGuiAPI::Begin();
        Engine::ImGuiAPI::End();
        glFinish();
        const auto drawn = Clock::now();
        if (screenshot && i == frames - 1)
            Screenshot(screenshot, static_cast<int>(window.Width), static_cast<int>(window.Height));
        app.GetWindow().OnUpdate();
        glFinish();
        const auto swapped = Clock::now();

        times.Frame.push_back(Milliseconds(start, swapped));
        times.FixedStep.push_back(Milliseconds(start, updated));
        times.SceneRender.push_back(Milliseconds(updated, beforePost));
        times.PostProcess.push_back(Milliseconds(beforePost, rendered));
        times.Overlays.push_back(Milliseconds(rendered, overlaid));
        times.Interface.push_back(Milliseconds(overlaid, drawn));
        times.Swap.push_back(Milliseconds(drawn, swapped));
    }
    scene->SetBeforePostProcess({});

    std::printf("frames: %d (median milliseconds)\n", frames);
    std::printf("  frame           %8.3f\n", Median(times.Frame));
    std::printf("  fixed step      %8.3f\n", Median(times.FixedStep));
    std::printf("  scene render    %8.3f\n", Median(times.SceneRender));
    std::printf("  post-processing %8.3f\n", Median(times.PostProcess));
    std::printf("  overlays        %8.3f\n", Median(times.Overlays));
    std::printf("  interface       %8.3f\n", Median(times.Interface));
    std::printf("  swap            %8.3f\n", Median(times.Swap));
    return 0;
}
