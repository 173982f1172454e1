/*
 * Keeps the HUD's sprites in the layer's own registry and changes them only when events arrive;
 * each frame merely draws that registry with the overlay camera. OnAttach must run first, since it
 * makes the camera, the bars and the icon row that the handlers change. Health and mana events go
 * to the bars, while a monster's death takes an icon away. Either path can raise the end of the
 * game, and the end event in turn queues this layer's removal.
 */
#include "overlays/HudLayer.h"

#include <memory>

#include <glad/gl.h>

#include "Engine/core/Application.h"
#include "Engine/core/events/KeyEvents.h"
#include "Engine/core/events/WindowEvents.h"
#include "Engine/renderer/Renderer2D.h"
#include "Engine/renderer/opengl/GlTexture2D.h"
#include "Engine/scene/EntityCreation.h"
#include "Engine/scene/components/CoreComponents.h"
#include "Engine/scene/components/Renderer2DComponents.h"
#include "GameEvents.h"
#include "overlays/OverlayCamera.h"

using Engine::Component::Core::TransformComponent;
using Engine::Component::Renderer2D::SpriteRendererComponent;
using Engine::Component::Renderer2D::SpriteRendererTextureComponent;

namespace {

// The window's size in pixels; without an application (a tool, a test of the
// sprites alone) the default window's.
glm::vec2 WindowSize()
{
    // Checked first because callers may attach the layer with no application, and then there is no
    // window to ask.
    if (!Engine::Application::Exists())
        return {Engine::WindowSettings{}.Width, Engine::WindowSettings{}.Height};
    const Engine::Window& window = Engine::Application::Get().GetWindow();
    return {static_cast<float>(window.GetWidth()), static_cast<float>(window.GetHeight())};
}

} // namespace

HudLayer::HudLayer() : Engine::Layer("HUD") {}

// The members go in reverse order: the icon row with its texture, then the
// registry with the sprites.
HudLayer::~HudLayer() = default;

void HudLayer::OnAttach()
{
    const glm::vec2 size = WindowSize();
    m_Camera = MakeOverlayCamera(size.x, size.y);

    auto crosshairTexture = std::make_shared<Engine::OpenGL::GlTexture2D>("Crosshair", "assets/textures/crosshair.png");
    Engine::Entity crosshair{Engine::CreateEntity(m_Registry, "Crosshair"), &m_Registry};
    auto& transform = crosshair.GetComponent<TransformComponent>();
    // The overlay camera's origin is the window's centre, so the crosshair stays centred at every
    // window size and Layout has no need to move it. Its scale is in pixels.
    transform.Translation = {0.0f, 0.0f, 0.0f};
    transform.Scale = {20.0f, 20.0f, 1.0f};
    crosshair.AddComponent<SpriteRendererComponent>(glm::vec4(1.0f, 1.0f, 1.0f, 0.4f));
    crosshair.AddComponent<SpriteRendererTextureComponent>(crosshairTexture);

    m_HealthBar.InitHealthBar(m_Registry, size.x, size.y);
    m_ManaBar.InitManaBar(m_Registry, size.x, size.y);

    // Pixel art: kept sharp rather than smoothed.
    Engine::TextureSpecification iconSpec;
    iconSpec.MinFilter = GL_NEAREST;
    iconSpec.MagFilter = GL_NEAREST;
    auto iconTexture =
        std::make_shared<Engine::OpenGL::GlTexture2D>("monsterIcon", iconSpec, "assets/textures/monster-icon.png");
    // The row starts with MonsterCount icons, and the win depends on that number: fewer monsters
    // in the world would leave icons over and the game could not be won by deaths alone.
    m_MonsterDisplay.Init(m_Registry, iconTexture, MonsterCount, size.x, size.y);
}

void HudLayer::Layout(float windowWidth, float windowHeight)
{
    // The camera has to change along with the positions: its projection holds the window size, and
    // with the old one the sprites would be stretched and off their corners.
    m_Camera = MakeOverlayCamera(windowWidth, windowHeight);
    m_HealthBar.PlaceHealthBar(windowWidth, windowHeight);
    m_ManaBar.PlaceManaBar(windowWidth, windowHeight);
    // The window's top-right corner measured from its centre, (640, 360) for 1280 x 720. The
    // display takes off its own margins.
    m_MonsterDisplay.SetPosition(windowWidth / 2.0f, windowHeight / 2.0f);
}

void HudLayer::OnUpdate(float)
{
    // Hiding stops only the drawing. Events still change the bars and icons, so the HUD is up to
    // date when shown again, and the game can be won or lost while it is hidden.
    if (!m_Visible)
        return;
    Engine::Renderer2D::BeginScene(m_Camera);
    Engine::Renderer2D::DrawScene(m_Registry);
    Engine::Renderer2D::EndScene();
}

void HudLayer::OnEvent(Engine::Event& event)
{
    if (event.GetEventType() == Engine::EventType::WindowResize)
        event.Handled = OnWindowResize(static_cast<Engine::WindowResizeEvent&>(event));

    if (event.GetEventType() == Engine::EventType::KeyPressed) {
        // Held keys repeat the toggle, as every key of the game does.
        if (static_cast<Engine::KeyPressedEvent&>(event).GetKeyCode() == VisibilityKey)
            m_Visible = !m_Visible;
        event.Handled = false;
    }

    if (auto* health = AsGameEvent<CharacterHealthEvent>(event, GameEventType::CharacterHealth)) {
        // A value of 0 or less raises the loss from inside this call, before the rest of this
        // handler runs.
        m_HealthBar.SetHealth(health->GetHealth());
        event.Handled = false;
    }

    if (auto* died = AsGameEvent<MonsterDiedEvent>(event, GameEventType::MonsterDied))
        event.Handled = OnMonsterDied(*died);

    if (auto* mana = AsGameEvent<CharacterManaEvent>(event, GameEventType::CharacterMana)) {
        m_ManaBar.SetMana(mana->GetMana());
        event.Handled = false;
    }

    // The removal is queued rather than done at once, because this layer is still inside its own
    // event handler.
    if (AsGameEvent<GameEndEvent>(event, GameEventType::GameEnd)) {
        if (Engine::Application::Exists())
            Engine::Application::Get().QueuePopLayer(this);
        event.Handled = false;
    }
}

bool HudLayer::OnWindowResize(Engine::WindowResizeEvent& event)
{
    // A minimised window reports 0 x 0; the application keeps that event from
    // the layers, and the sprites keep their last places.
    if (event.GetWidth() != 0 && event.GetHeight() != 0)
        Layout(static_cast<float>(event.GetWidth()), static_cast<float>(event.GetHeight()));
    return false;
}

bool HudLayer::OnMonsterDied(MonsterDiedEvent&)
{
    // The win is raised only by the death that takes the last icon: with six icons, the sixth. A
    // seventh death finds the row empty, RemoveIcon returns false and the win is not raised again.
    if (m_MonsterDisplay.RemoveIcon() && m_MonsterDisplay.IconCount() == 0)
        RaiseGameWon();
    return true;
}
