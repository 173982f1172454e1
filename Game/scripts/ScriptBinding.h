#pragma once

#include "Engine/core/Log.h"
#include "Engine/scene/Entity.h"
#include "Engine/scene/ScriptableEntity.h"

// Whether the entity would run an S after BindScript<S>: it has no script
// yet, or the one it has is an S already.
template <typename S>
bool CanBindScript(Engine::Entity entity)
{
    using Engine::Component::Core::NativeScriptComponent;
    const auto* present = entity.TryGetComponent<NativeScriptComponent>();
    return !present || dynamic_cast<S*>(present->Instance) != nullptr;
}

// Binds a new S to the entity, as the engine binds every script (OnCreate,
// then enabled). An entity carries one script: when it has one already, a
// script of the same class is shared (one ItemScript serves an item that gives
// both health and mana) and any other is kept, with a warning naming the
// entity and the component that stays without its script.
template <typename S>
S* BindScript(Engine::Entity entity, const char* component)
{
    using Engine::Component::Core::NativeScriptComponent;
    if (const auto* present = entity.TryGetComponent<NativeScriptComponent>()) {
        if (auto* same = dynamic_cast<S*>(present->Instance))
            return same;
        ENGINE_WARN("{0} already has a script; it keeps it, and its {1} gets no script of its own",
                    entity.ToString(), component);
        return nullptr;
    }
    return entity.AddNativeScript<S>();
}
