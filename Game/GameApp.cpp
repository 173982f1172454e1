/*
 * Builds the application and stacks the game's three layers on it.
 */
#include "GameApp.h"

#include "ExampleLayer.h"
#include "overlays/HudLayer.h"
#include "overlays/MenuLayer.h"
#include "scenefile/GameSceneHooks.h"

GameApp::GameApp(const Engine::DisplaySettings& display, const Engine::WindowSettings& window)
    : Engine::Application(display, window)
{
    PushGameLayers(*this);
}

GameApp::~GameApp() = default;

void PushGameLayers(Engine::Application& application)
{
    // Before the world layer reads the start scene.
    InstallGameSceneHooks();
    // Each layer attaches as it is pushed, so both overlays are in place when
    // ExampleLayer::OnAttach loads the start scene.
    application.PushOverlay(new MenuLayer());
    application.PushOverlay(new HudLayer());
    application.PushLayer(new ExampleLayer());
}
