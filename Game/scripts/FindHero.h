#pragma once

#include "Engine/scene/Entity.h"
#include "Engine/scene/Registry.h"
#include "components/GameComponents.h"

// The hero: the first entity the registry's walk over HeroComponent yields
// (the last of its pool); the null handle when there is none.
inline Engine::Entity FindHero(Engine::Registry& registry)
{
    const Engine::EntityId hero = registry.ViewOf<HeroComponent>().Front();
    if (Engine::IsNull(hero))
        return {};
    return {hero, &registry};
}
