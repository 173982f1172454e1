#pragma once

#include <memory>

#include "Engine/core/KeyCodes.h"
#include "Engine/core/Layer.h"
#include "Engine/renderer/RenderTypes.h"

namespace Engine {
class KeyPressedEvent;
class WindowResizeEvent;
namespace OpenGL {
class GlTexture2D;
}
} // namespace Engine

// The overlay between the world layer and the HUD. It owns the game's keys
// that are not the hero's (Escape: menu mode, F1: the controls picture, F11:
// full screen, comma and period or keypad minus and plus: exposure), and at
// the end of the game shows the victory or defeat picture and takes the world
// layer away. It never marks an event handled, so every key also reaches the
// world layer and the hero.
class MenuLayer : public Engine::Layer {
public:
    enum class EndScreen : int { None = 0, Victory = 1, Defeat = 2 };

    MenuLayer();
    ~MenuLayer() override;

    void OnAttach() override;
    void OnUpdate(float timeStep) override;
    void OnEvent(Engine::Event& event) override;

    // Both return false: the event goes on down the stack.
    bool OnKeyPressed(Engine::KeyPressedEvent& event);
    bool OnWindowResize(Engine::WindowResizeEvent& event);

    bool IsMenuOpen() const { return m_MenuOpen; }
    bool AreControlsShown() const { return m_ControlsShown; }
    EndScreen GetEndScreen() const { return m_EndScreen; }
    const Engine::RenderCamera& GetCamera() const { return m_Camera; }

    static constexpr int MenuKey = Engine::Key::Escape;
    static constexpr int ControlsKey = Engine::Key::F1;
    static constexpr int FullscreenKey = Engine::Key::F11;
    static constexpr int DarkerKey = Engine::Key::Comma;
    static constexpr int DarkerKeypadKey = Engine::Key::KeypadSubtract;
    static constexpr int BrighterKey = Engine::Key::Period;
    static constexpr int BrighterKeypadKey = Engine::Key::KeypadAdd;
    static constexpr float ExposureStep = 0.1f;

private:
    bool m_MenuOpen = false;
    bool m_ControlsShown = false;
    EndScreen m_EndScreen = EndScreen::None;
    Engine::RenderCamera m_Camera;
    std::shared_ptr<Engine::OpenGL::GlTexture2D> m_ControlsPicture;
    std::shared_ptr<Engine::OpenGL::GlTexture2D> m_VictoryPicture;
    std::shared_ptr<Engine::OpenGL::GlTexture2D> m_DefeatPicture;
};
