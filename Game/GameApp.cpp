#include "GameApp.h"

#include "ExampleLayer.h"

GameApp::GameApp(const Engine::DisplaySettings& display, const Engine::WindowSettings& window)
    : Engine::Application(display, window)
{
    // The HUD and menu overlays go on top of the world layer once they exist.
    PushLayer(new ExampleLayer());
}
