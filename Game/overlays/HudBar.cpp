/*
 * Builds a bar from a parent entity and two child sprites, then changes it only through their
 * transforms. The two public Init methods run the shared Init first, because placing and filling
 * act on the entities it makes. After that, a window resize moves the parent alone and a new value
 * touches the fill alone.
 */
#include "overlays/HudBar.h"

#include <algorithm>

#include "Engine/scene/EntityCreation.h"
#include "Engine/scene/components/CoreComponents.h"
#include "Engine/scene/components/Renderer2DComponents.h"
#include "GameEvents.h"

using Engine::Component::Core::ParentComponent;
using Engine::Component::Core::TransformComponent;
using Engine::Component::Renderer2D::SpriteRendererComponent;

HudBar::HudBar(float width, float height, float margin, float verticalOffset)
    : m_Width(width), m_Height(height), m_Margin(margin), m_VerticalOffset(verticalOffset)
{
}

void HudBar::Init(Engine::Registry& registry, const std::string& tag, const std::string& fillTag,
                  const glm::vec4& fillColor)
{
    m_Bar = {Engine::CreateEntity(registry, tag), &registry};

    Engine::Entity background(Engine::CreateEntity(registry, tag + "_background"), &registry);
    auto& transform = background.GetComponent<TransformComponent>();
    transform.Scale = {m_Width, m_Height, 1.0f};
    transform.Translation = {0.0f, 0.0f, 0.0f};
    background.AddComponent<SpriteRendererComponent>(glm::vec4(0.6f, 0.6f, 0.6f, 0.6f));
    background.AddComponent<ParentComponent>(m_Bar.GetEntityId());

    // No size is set here: the fill gets its scale and offset from Fill, which both callers reach
    // through their closing call to SetHealth or SetMana.
    m_Fill = {Engine::CreateEntity(registry, fillTag), &registry};
    m_Fill.AddComponent<SpriteRendererComponent>(fillColor);
    m_Fill.AddComponent<ParentComponent>(m_Bar.GetEntityId());
}

void HudBar::InitHealthBar(Engine::Registry& registry, float windowWidth, float windowHeight)
{
    Init(registry, "HealthBar", "HealthBar_health", {0.8f, 0.0f, 0.0f, 0.9f});
    PlaceHealthBar(windowWidth, windowHeight);
    SetHealth(100.0f);
}

void HudBar::InitManaBar(Engine::Registry& registry, float windowWidth, float windowHeight)
{
    Init(registry, "ManaBar", "ManaBar_mana", {0.0f, 0.0f, 0.8f, 0.9f});
    PlaceManaBar(windowWidth, windowHeight);
    SetMana(100.0f);
}

void HudBar::PlaceHealthBar(float windowWidth, float windowHeight)
{
    // The origin is the window's centre and a sprite is placed by its own centre, hence the
    // halves. For a 300 x 15 bar with margin 5 in a 1280 x 720 window this gives (-485, 347.5), so
    // the left edge is at -635, 5 in from -640.
    SetPosition(m_Width / 2.0f - windowWidth / 2.0f + m_Margin, windowHeight / 2.0f - m_Height / 2.0f - m_Margin);
}

void HudBar::PlaceManaBar(float windowWidth, float windowHeight)
{
    // The mana bar's top edge meets the health bar's bottom edge.
    SetPosition(m_Width / 2.0f - windowWidth / 2.0f + m_Margin,
                windowHeight / 2.0f - m_Height / 2.0f - m_VerticalOffset);
}

void HudBar::SetPosition(float x, float y)
{
    if (auto* transform = m_Bar.TryGetComponent<TransformComponent>())
        transform->Translation = {x, y, 0.0f};
}

float HudBar::Fill(float value)
{
    const float v = std::max(value, 0.0f);
    // With width 300, a value of 50 gives w = 150 and an x offset of -75, so the fill spans -150
    // to 0. A value of 120 gives w = 360 and an offset of +30, keeping the left edge at -150.
    const float w = v / 100.0f * m_Width;
    if (auto* transform = m_Fill.TryGetComponent<TransformComponent>()) {
        transform->Scale = {w, m_Height, 1.0f};
        // Nearer than the background, starting at its left edge.
        transform->Translation = {-(m_Width - w) / 2.0f, 0.0f, -0.1f};
    }
    return v;
}

void HudBar::SetHealth(float value)
{
    // Nothing remembers an earlier loss, so each further call with 0 or less raises it again.
    if (Fill(value) <= 0.0f)
        RaiseGameLost();
}

void HudBar::SetMana(float value)
{
    Fill(value);
}
