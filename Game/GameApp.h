#pragma once

#include "Engine/core/Application.h"

// The program's application object.
class GameApp : public Engine::Application {
public:
    GameApp(const Engine::DisplaySettings& display, const Engine::WindowSettings& window);
};
