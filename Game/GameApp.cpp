#include "GameApp.h"

#include "ExampleLayer.h"
#include "scenefile/GameSceneHooks.h"

GameApp::GameApp(const Engine::DisplaySettings& display, const Engine::WindowSettings& window)
    : Engine::Application(display, window)
{
    // Before the world layer reads the start scene.
    InstallGameSceneHooks();
    // The HUD and menu overlays go on top of the world layer once they exist.
    PushLayer(new ExampleLayer());
}
