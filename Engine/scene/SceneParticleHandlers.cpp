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
    // Always a system of its own: a component copied from another (to start a
    // second fire like the first) carries the other's pointer, and keeping it
    // would delete that system twice.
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
