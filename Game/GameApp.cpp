#include "GameApp.h"

GameApp::GameApp(const Engine::DisplaySettings& display, const Engine::WindowSettings& window)
    : Engine::Application(display, window)
{
}
