#include "Engine/renderer/ParticleSystem.h"
#include "Engine/scene/Scene.h"
#include "Engine/scene/Transform.h"
#include "Engine/scene/components/RendererComponents.h"

namespace Engine {

using Component::Renderer::ParticleSystemComponent;

void Scene::OnParticleSystemConstruct(Registry& registry, EntityId entity)
{
    const glm::vec3 emitter = GetWorldPosition(registry, entity);
    auto& component = registry.Get<ParticleSystemComponent>(entity);
    // A component handed in with a system of its own keeps it rather than leak it.
    if (component.System)
        return;
    component.System = new ParticleSystem(component.Type, emitter, component.EmitPower, component.Cooling,
                                          component.ParticleSize, component.ColorStart, component.ColorEnd);
}

void Scene::OnParticleSystemDestroy(Registry& registry, EntityId entity)
{
    auto& component = registry.Get<ParticleSystemComponent>(entity);
    delete component.System;
    component.System = nullptr;
}

} // namespace Engine
