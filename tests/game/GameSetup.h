#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Engine/core/Application.h"

class ExampleLayer;
class GameApp;

// What the tests of the whole game application set up alike.
namespace GameTest {

// A start scene in which the hero stands on a floor: the player (entity 1,
// with its character controller) and its head (2: the main camera, the sound
// listener and the hero's block) above a 40 x 40 floor (3). A test appends its
// own entities, numbered from 4, in the same form.
std::string HeroOnAFloor(const std::string& more = "");

// The game as its program makes it (its three layers, its start scene read
// from the working folder), in a window of that size with the default display
// settings.
std::unique_ptr<GameApp> StartGame(uint32_t width = 64, uint32_t height = 64);

// The game's world layer in the application's stack, or null.
ExampleLayer* WorldLayerOf(Engine::Application& app);

} // namespace GameTest
