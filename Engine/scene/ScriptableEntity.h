#pragma once

#include "Engine/scene/Entity.h"

namespace Engine {

class Event;

// Base of native scripts. A script is bound to one entity by
// Entity::AddNativeScript and owned by its NativeScriptComponent; it learns its
// end through OnDestroy, right before it is deleted.
class ScriptableEntity {
public:
    explicit ScriptableEntity(Entity entity) : m_Entity(entity) {}
    virtual ~ScriptableEntity() = default;

    ScriptableEntity(const ScriptableEntity&) = delete;
    ScriptableEntity& operator=(const ScriptableEntity&) = delete;

    virtual void OnCreate() {}
    virtual void OnDestroy() {}
    // Every fixed step while the script is enabled.
    virtual void OnUpdate(float timeStep) { (void)timeStep; }
    // Every event the scene receives while the script is enabled.
    virtual void OnEvent(Event& event) { (void)event; }

    template <typename T>
    T& GetComponent() const
    {
        return m_Entity.GetComponent<T>();
    }

    template <typename T>
    bool HasComponent() const
    {
        return m_Entity.HasComponent<T>();
    }

    Entity GetEntity() const { return m_Entity; }

protected:
    Entity m_Entity;
};

} // namespace Engine

namespace Engine {

// The destroy handler of NativeScriptComponent: OnDestroy, then delete, then
// the component forgets the script. A scene connects it; a plain registry that
// binds scripts connects it too.
void DestroyNativeScript(Registry& registry, EntityId entity);

} // namespace Engine
