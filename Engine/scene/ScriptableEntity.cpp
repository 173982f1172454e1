#include "Engine/scene/ScriptableEntity.h"

namespace Engine {

void DestroyNativeScript(Registry& registry, EntityId entity)
{
    auto* component = registry.TryGet<Component::Core::NativeScriptComponent>(entity);
    if (!component || !component->Instance)
        return;
    // Forget it first: OnDestroy may reach this component again.
    ScriptableEntity* instance = component->Instance;
    component->Instance = nullptr;
    component->Enabled = false;
    instance->OnDestroy();
    delete instance;
}

} // namespace Engine
