#pragma once

#include <map>
#include <string>
#include <vector>

#include "Engine/scene/Entity.h"
#include "Engine/scene/EntityId.h"
#include "Engine/scene/Registry.h"

// The entities an editor combo offers by name (a parent, a head, the main
// camera), each shown as its tag, " (", its identifier and ")".
namespace EditorUI {

struct EntityChoices {
    std::vector<std::string> Items;                // in the registry's view order
    std::map<std::string, Engine::EntityId> Named; // item text to entity, for this frame
};

// "Torch (1234567)"; the entity must have a tag.
std::string EntityLabel(Engine::Entity entity);

// Every serializable entity with an identifier and a tag.
EntityChoices PickableEntities(Engine::Registry& registry);
// The same without `child` and its descendants: the parents `child` may take
// without making a parent cycle.
EntityChoices ParentCandidates(Engine::Registry& registry, Engine::Entity child);
// Every entity with a camera, a tag and an identifier.
EntityChoices Cameras(Engine::Registry& registry);

// The combo row of an entity choice (a parent, a head, the main camera): it
// previews `current` by its label, "none" when it is null or gone, and lists
// the choices. True when one was clicked, which is then in *chosen.
bool EntityComboRow(const std::string& label, Engine::Entity current, const EntityChoices& choices,
                    Engine::EntityId* chosen);

// Whether `ancestor` is `entity` or one of its parents, grandparents and so
// on. Ends on any parent links, also on a cycle read from elsewhere.
bool IsSelfOrAncestor(Engine::Entity ancestor, Engine::Entity entity);

} // namespace EditorUI
