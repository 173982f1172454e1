#pragma once

#include "Engine/core/KeyCodes.h"
#include "Engine/core/Layer.h"
#include "Engine/renderer/RenderTypes.h"
#include "Engine/scene/Registry.h"
#include "overlays/HudBar.h"
#include "overlays/MonsterDisplay.h"

namespace Engine {
class WindowResizeEvent;
}
class MonsterDiedEvent;

// The head-up display, the topmost overlay: a crosshair, the health and mana
// bars and a row of one icon per living monster, kept as sprites in a small
// registry of its own and drawn every frame over the 3-D image. It follows the
// game's health, mana and monster events and decides the end of the game:
// lost when the health reaches 0, won when the last icon goes.
class HudLayer : public Engine::Layer {
public:
    HudLayer();
    ~HudLayer() override;

    void OnAttach() override;
    void OnUpdate(float timeStep) override;
    void OnEvent(Engine::Event& event) override;

    // Both return whether the event is handled: a resize is not, a monster's
    // death always is (it stops here).
    bool OnWindowResize(Engine::WindowResizeEvent& event);
    bool OnMonsterDied(MonsterDiedEvent& event);

    bool IsVisible() const { return m_Visible; }
    Engine::Registry& GetRegistry() { return m_Registry; }
    const Engine::RenderCamera& GetCamera() const { return m_Camera; }
    const HudBar& GetHealthBar() const { return m_HealthBar; }
    const HudBar& GetManaBar() const { return m_ManaBar; }
    const MonsterDisplay& GetMonsterDisplay() const { return m_MonsterDisplay; }

    static constexpr int VisibilityKey = Engine::Key::F2;
    static constexpr int MonsterCount = 6;

private:
    // Camera and sprite positions for a window of this size.
    void Layout(float windowWidth, float windowHeight);

    bool m_Visible = true;
    Engine::Registry m_Registry;
    Engine::RenderCamera m_Camera;
    HudBar m_HealthBar{300.0f, 15.0f, 5.0f};
    HudBar m_ManaBar{300.0f, 15.0f, 5.0f, 20.0f};
    MonsterDisplay m_MonsterDisplay;
};
