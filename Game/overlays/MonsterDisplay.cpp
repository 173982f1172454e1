/*
 * Lays out the icons as children of one row entity, so moving the row moves them all. Init stores
 * the registry and texture and makes the row before adding icons, since AddIcon uses all three.
 * The registry is held by plain pointer and must outlive the display's use of it.
 */
#include "overlays/MonsterDisplay.h"

#include "Engine/scene/EntityCreation.h"
#include "Engine/scene/components/CoreComponents.h"
#include "Engine/scene/components/Renderer2DComponents.h"

using Engine::Component::Core::ParentComponent;
using Engine::Component::Core::TransformComponent;
using Engine::Component::Renderer2D::SpriteRendererComponent;
using Engine::Component::Renderer2D::SpriteRendererTextureComponent;

void MonsterDisplay::Init(Engine::Registry& registry, std::shared_ptr<Engine::OpenGL::GlTexture2D> texture,
                          int count, float windowWidth, float windowHeight)
{
    m_Texture = std::move(texture);
    m_Registry = &registry;
    m_Row = {Engine::CreateEntity(registry, "MonsterDisplay"), &registry};
    SetPosition(windowWidth / 2.0f, windowHeight / 2.0f);
    for (int i = 0; i < count; ++i)
        AddIcon();
}

void MonsterDisplay::SetPosition(float x, float y)
{
    // The row's origin is the first icon's centre: corner (640, 360) gives (620, 340), leaving 5
    // pixels to the right and above.
    if (auto* transform = m_Row.TryGetComponent<TransformComponent>())
        transform->Translation = {x - m_RightMargin - m_IconWidth / 2.0f, y - m_TopMargin - m_IconHeight / 2.0f, 0.0f};
}

void MonsterDisplay::AddIcon()
{
    if (!m_Registry)
        return;
    // The count before adding is the new icon's slot. Slots are 35 apart, so the first three sit
    // at 0, -35 and -70.
    const float n = static_cast<float>(m_Icons.size());
    Engine::Entity icon{Engine::CreateEntity(*m_Registry, "MonsterIcon"), m_Registry};
    auto& transform = icon.GetComponent<TransformComponent>();
    transform.Scale = {m_IconWidth, m_IconHeight, 1.0f};
    transform.Translation = {-(n * (m_Spacing + m_IconWidth)), 0.0f, 0.0f};
    icon.AddComponent<SpriteRendererComponent>(glm::vec4(1.0f, 1.0f, 1.0f, 0.9f));
    icon.AddComponent<SpriteRendererTextureComponent>(m_Texture);
    icon.AddComponent<ParentComponent>(m_Row.GetEntityId());
    m_Icons.push_back(icon);
}

bool MonsterDisplay::RemoveIcon()
{
    if (m_Icons.empty())
        return false;
    // Taking the last icon leaves no gap, and a later AddIcon reuses its slot.
    Engine::Entity icon = m_Icons.back();
    m_Icons.pop_back();
    icon.Destroy();
    return true;
}
