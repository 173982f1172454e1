// What the scene does with the events that reach the world layer: spectator
// zoom, viewport resize, the jump key and collisions; then every enabled
// script sees the event, handled or not.
#include "Engine/core/events/KeyEvents.h"
#include "Engine/core/events/WindowEvents.h"
#include "Engine/physics/CollisionEvent.h"
#include "Engine/scene/Components.h"
#include "Engine/scene/Scene.h"
#include "Engine/scene/ScriptableEntity.h"

namespace Engine {

using Component::Core::NativeScriptComponent;
using Component::Event::CollisionEventComponent;
using Component::Renderer::CameraComponent;

void Scene::OnEvent(Event& event)
{
    if (m_Spectating)
        m_SpectatorCamera.OnEvent(event);

    if (event.GetEventType() == EventType::WindowResize) {
        const auto& resize = static_cast<const WindowResizeEvent&>(event);
        SetViewportSize(resize.GetWidth(), resize.GetHeight());
        OnViewportResize(resize.GetWidth(), resize.GetHeight());
        m_SpectatorCamera.SetViewportSize(resize.GetWidth(), resize.GetHeight());
        event.Handled = false;
    }

    if (event.GetEventType() == EventType::KeyPressed)
        event.Handled = OnKeyPressed(static_cast<const KeyPressedEvent&>(event));

    if (event.GetEventType() == EventType::Collision) {
        const auto& collision = static_cast<const CollisionEvent&>(event);
        RecordCollision(collision.GetEntityA(), collision.GetEntityB());
        RecordCollision(collision.GetEntityB(), collision.GetEntityA());
        event.Handled = true;
    }

    m_Registry.ViewOf<NativeScriptComponent>().Each([&](EntityId entity) {
        const auto* script = m_Registry.TryGet<NativeScriptComponent>(entity);
        if (script && script->Enabled && script->Instance)
            script->Instance->OnEvent(event);
    });
}

void Scene::RecordCollision(Entity side, Entity other)
{
    // Only a live entity of some registry can carry the mark; the partner may
    // be nothing (an actor that belongs to no entity).
    if (!side.IsValid())
        return;
    const EntityId partner = other ? other.GetEntityId() : NullEntity;
    side.GetRegistry()->EmplaceOrReplace<CollisionEventComponent>(side.GetEntityId(), partner);
}

void Scene::OnViewportResize(std::uint32_t width, std::uint32_t height)
{
    m_Registry.ViewOf<CameraComponent>().Each([&](EntityId entity) { SetCameraAspectRatio(entity, width, height); });
}

} // namespace Engine
