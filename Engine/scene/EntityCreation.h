#pragma once

#include <cstdint>
#include <string>

#include "Engine/scene/Entity.h"
#include "Engine/scene/EntityId.h"
#include "Engine/scene/Registry.h"

namespace Engine {

// A new entity with a fresh identifier, a tag (the name, or "Entity" when it is
// empty) and a default transform.
EntityId CreateEntity(Registry& registry, const std::string& name);
// The same with the wanted identifier when it is still free.
EntityId CreateEntity(Registry& registry, const std::string& name, std::uint32_t wantedIdentifier);
Entity CreateEntityWithID(Registry& registry, const std::string& name, std::uint32_t wantedIdentifier);

// A new entity of the same registry with copies of the source's engine
// components (owned outside objects are made anew by the construct handlers).
// Scripts, particle systems, rigid actors, kinematic movement, collision marks,
// sprites and children are not copied. A dead source gives the null id.
EntityId DuplicateEntity(Registry& registry, EntityId source);

} // namespace Engine
