/*
 * Gives the whole-game tests a common start: the text of a small scene, a running game in a window
 * of a chosen size, and access to its world layer. The scene text has to be in the working folder
 * before StartGame is called.
 */
#include "GameSetup.h"

#include "Engine/core/Layer.h"
#include "ExampleLayer.h"
#include "GameApp.h"

namespace GameTest {

std::string HeroOnAFloor(const std::string& more)
{
    // The head sits 0.8 above the player's 1.2, so the camera is at a height of 2. The text ends
    // with a line break, so what is appended must begin with an entity line at the same indent.
    return std::string(R"(MainCamera: 2
Entities:
  - Entity: 1
    TagComponent: {Tag: Player}
    TransformComponent: {Translation: [0, 1.2, 0], Rotation: [0, 0, 0], Scale: [1, 1, 1]}
    CharacterControllerComponent: {Active: true, Head: 2, TranslationSpeed: 5, RotationSpeed: 0.002,
                                   StandingHeight: 2, CrouchingHeight: 1.2, Radius: 0.3}
  - Entity: 2
    TagComponent: {Tag: Head}
    ParentComponent: {Parent: 1}
    TransformComponent: {Translation: [0, 0.8, 0], Rotation: [0, 0, 0], Scale: [1, 1, 1]}
    CameraComponent: {FOV: 1, Near: 0.05, Far: 100}
    ListenerComponent: {}
    HeroComponent: {}
  - Entity: 3
    TagComponent: {Tag: Floor}
    TransformComponent: {Translation: [0, -0.5, 0], Rotation: [0, 0, 0], Scale: [40, 1, 40]}
    MeshComponent: {Mesh: Cube}
    StaticColliderComponent: {}
)") + more;
}

std::unique_ptr<GameApp> StartGame(uint32_t width, uint32_t height)
{
    Engine::WindowSettings window;
    window.Width = width;
    window.Height = height;
    return std::make_unique<GameApp>(Engine::DisplaySettings{}, window);
}

ExampleLayer* WorldLayerOf(Engine::Application& app)
{
    // Takes the first layer of that class.
    for (Engine::Layer* layer : app.GetLayerStack())
        if (auto* world = dynamic_cast<ExampleLayer*>(layer))
            return world;
    return nullptr;
}

} // namespace GameTest
