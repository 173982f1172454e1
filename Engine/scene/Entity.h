#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "Engine/core/Log.h"
#include "Engine/scene/EntityId.h"
#include "Engine/scene/Registry.h"
#include "Engine/scene/components/CoreComponents.h"

namespace Engine {

// A value handle: an entity id with the registry that holds it. It neither
// keeps the entity alive nor learns of its destruction elsewhere; HasComponent
// and IsValid are safe on any handle, stale or null.
class Entity {
public:
    Entity() = default;
    Entity(EntityId entity, Registry* registry) : m_Entity(entity), m_Registry(registry) {}

    EntityId GetEntityId() const { return m_Entity; }
    Registry* GetRegistry() const { return m_Registry; }

    // Names something: a registry and a non-null id (which may still be stale).
    explicit operator bool() const { return m_Registry != nullptr && !IsNull(m_Entity); }
    // The entity is alive in its registry.
    bool IsValid() const { return m_Registry != nullptr && m_Registry->Valid(m_Entity); }

    bool operator==(const Entity& other) const = default;

    // Adds T and runs its construct handlers before returning it. A second T is
    // refused with an error log and the present one returned.
    template <typename T, typename... Args>
    T& AddComponent(Args&&... args) const
    {
        return Target().template Emplace<T>(m_Entity, std::forward<Args>(args)...);
    }

    // Plain data only: an existing T is overwritten and update is published with
    // the new value in place, so it cannot release what the old value owned.
    template <typename T, typename... Args>
    T& AddOrReplaceComponent(Args&&... args) const
    {
        return Target().template EmplaceOrReplace<T>(m_Entity, std::forward<Args>(args)...);
    }

    // For components that own outside objects (sounds, actors, controllers,
    // particle systems): the old component goes through its destroy handlers,
    // which release what it owns, then the new one through construct.
    template <typename T, typename... Args>
    T& ReplaceComponent(Args&&... args) const
    {
        T value = ComponentPool<T>::Make(std::forward<Args>(args)...);
        Target().template Remove<T>(m_Entity);
        return Target().template Emplace<T>(m_Entity, std::move(value));
    }

    // The entity must have T.
    template <typename T>
    T& GetComponent() const
    {
        return Target().template Get<T>(m_Entity);
    }

    template <typename T>
    T* TryGetComponent() const
    {
        return m_Registry ? m_Registry->TryGet<T>(m_Entity) : nullptr;
    }

    template <typename T>
    bool HasComponent() const
    {
        return m_Registry && m_Registry->Has<T>(m_Entity);
    }

    // Destroy handlers see the component's last values; absent T does nothing.
    template <typename T>
    void RemoveComponent() const
    {
        if (m_Registry)
            m_Registry->Remove<T>(m_Entity);
    }

    // Publishes T's update signal so the scene rebuilds what T owns from its
    // current fields; changes nothing itself.
    template <typename T>
    void UpdateComponent() const
    {
        if (m_Registry)
            m_Registry->Update<T>(m_Entity);
    }

    // Binds a new S (a ScriptableEntity) to this entity: OnCreate runs, then the
    // script is enabled. One script per entity; returns null when refused.
    template <typename S>
    S* AddNativeScript() const;

    Entity Duplicate() const;

    // The Identifier's ID; 0 for a null or stale handle or without an Identifier.
    std::uint32_t GetID() const;
    // The null handle when there is no parent.
    Entity GetParent() const;
    // "Entity{Tag:<tag>,ID:<id>}", the tag part only when there is a tag.
    std::string ToString() const;

    // Forgets the registry first, then destroys the entity, so a script may
    // destroy its own entity as its last act. Null or stale handles do nothing.
    void Destroy();

private:
    // Operations on a null handle land in an empty registry, where every add is
    // refused with a log line instead of crashing.
    Registry& Target() const { return m_Registry ? *m_Registry : Detached(); }
    static Registry& Detached();

    EntityId m_Entity = NullEntity;
    Registry* m_Registry = nullptr;
};

template <typename S>
S* Entity::AddNativeScript() const
{
    using Component::Core::NativeScriptComponent;
    if (!IsValid()) {
        ENGINE_ERROR("Cannot bind a script to {0}: the entity does not exist", ToString());
        return nullptr;
    }
    if (HasComponent<NativeScriptComponent>()) {
        ENGINE_ERROR("{0} already has a script; another is not bound", ToString());
        return nullptr;
    }
    AddComponent<NativeScriptComponent>();
    S* script = new S(*this);
    GetComponent<NativeScriptComponent>().Instance = script;
    script->OnCreate();
    // OnCreate may have added components, moved this one or destroyed the entity.
    auto* component = TryGetComponent<NativeScriptComponent>();
    if (!component || component->Instance != script)
        return nullptr;
    component->Enabled = true;
    return script;
}

} // namespace Engine

template <>
struct std::hash<Engine::Entity> {
    std::size_t operator()(const Engine::Entity& entity) const noexcept
    {
        const std::size_t id = std::hash<Engine::EntityId>{}(entity.GetEntityId());
        return id ^ (std::hash<const void*>{}(entity.GetRegistry()) << 1);
    }
};
