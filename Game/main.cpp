#include <exception>
#include <filesystem>
#include <memory>

#include "Engine/core/ApplicationConfig.h"
#include "Engine/core/Log.h"
#include "GameApp.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

int main()
{
    // Logging starts before the configuration is read so that its problems are reported.
    Engine::Log::Init();

    // Every file the game reads is named relative to the working directory.
    // Started elsewhere, each of them would fail with a line of its own; one
    // line that says how to start the game serves better.
    std::error_code error;
    if (!std::filesystem::is_directory("assets", error)) {
        ENGINE_ERROR("Ember Vigil cannot start: there is no \"assets\" folder in the working directory {0}; start "
                     "the game from the repository root (tools/run.sh does)",
                     std::filesystem::current_path(error).string());
        return 1;
    }

    const Engine::ApplicationConfig config("config.yaml");

    Engine::WindowSettings window;
    window.Title = "Ember Vigil";
    window.Width = static_cast<uint32_t>(config.Width);
    window.Height = static_cast<uint32_t>(config.Height);
    window.RefreshRate = config.RefreshRate;
    window.Fullscreen = config.Fullscreen;

    Engine::DisplaySettings display;
    display.Brightness = config.Brightness;
    display.Brightness2D = config.Brightness2D;
    display.Exposure = config.Exposure;

    std::unique_ptr<GameApp> app;
    try {
        app = std::make_unique<GameApp>(display, window);
        // Read before the application began its start-up report.
        config.AddToStartupReport();
    } catch (const std::exception& e) {
        ENGINE_ERROR("Ember Vigil cannot start: {0}", e.what());
        return 1;
    } catch (...) {
        ENGINE_ERROR("Ember Vigil cannot start: unknown exception");
        return 1;
    }

    try {
        app->Run();
    } catch (const std::exception& e) {
        // Shut the services down in order rather than abort with them running.
        ENGINE_ERROR("Ember Vigil stopped: {0}", e.what());
        app.reset();
        return 1;
    } catch (...) {
        ENGINE_ERROR("Ember Vigil stopped: unknown exception");
        app.reset();
        return 1;
    }
    app.reset();
#if defined(__SANITIZE_ADDRESS__)
    // In sanitizer builds, look for leaks now, while the GL driver's threads
    // are idle; during the exit handlers LeakSanitizer's tracer can crash.
    __lsan_do_leak_check();
#endif
    return 0;
}
