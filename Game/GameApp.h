#pragma once

#include "Engine/core/Application.h"

// The program's application object.
class GameApp : public Engine::Application {
public:
    GameApp(const Engine::DisplaySettings& display, const Engine::WindowSettings& window);
    ~GameApp() override;
};

// Puts the game's layers on an application: the menu and HUD overlays, then
// the world layer, each attached as it is pushed. The stack then reads, from
// the bottom: world, menu, HUD.
void PushGameLayers(Engine::Application& application);
