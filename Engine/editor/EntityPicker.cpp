/*
 * Builds the lists of entities that editor combos offer and turns a clicked text back into an
 * entity id. A view of the registry is walked, each entity gets a label, and the label goes both
 * into the list shown and into a map from text to id. The combo row works on texts alone and looks
 * the clicked one up in that map. Parent candidates are filtered by climbing the parent links.
 */
#include "Engine/editor/EntityPicker.h"

#include <set>

#include "Engine/editor/EditorUI.h"

#include "Engine/scene/components/CoreComponents.h"
#include "Engine/scene/components/RendererComponents.h"

namespace EditorUI {

using namespace Engine::Component::Core;

std::string EntityLabel(Engine::Entity entity)
{
    const auto* tag = entity.TryGetComponent<TagComponent>();
    return (tag ? tag->Tag : std::string()) + " (" + std::to_string(entity.GetID()) + ")";
}

namespace {

template <typename Keep>
EntityChoices Choices(Engine::Registry& registry, Keep keep)
{
    EntityChoices choices;
    registry.ViewOf<Identifier, TagComponent>(Engine::Exclude<Unserializable>).Each([&](Engine::EntityId id) {
        const Engine::Entity entity(id, &registry);
        if (!keep(entity))
            return;
        std::string label = EntityLabel(entity);
        // Copied into the map before the next line moves the text away. The identifier in the
        // label keeps entities with equal tags apart.
        choices.Named.emplace(label, id);
        choices.Items.push_back(std::move(label));
    });
    return choices;
}

} // namespace

EntityChoices PickableEntities(Engine::Registry& registry)
{
    return Choices(registry, [](Engine::Entity) { return true; });
}

EntityChoices ParentCandidates(Engine::Registry& registry, Engine::Entity child)
{
    // Climbs from the candidate: if 7 has parent 5, then for child 5 the walk 7, 5 meets the
    // child, and 7 is left out.
    return Choices(registry, [&](Engine::Entity candidate) { return !IsSelfOrAncestor(child, candidate); });
}

EntityChoices Cameras(Engine::Registry& registry)
{
    using Engine::Component::Renderer::CameraComponent;
    EntityChoices choices;
    // Unserializable entities are not excluded here, unlike in Choices.
    registry.ViewOf<CameraComponent, TagComponent, Identifier>().Each([&](Engine::EntityId id) {
        std::string label = EntityLabel({id, &registry});
        choices.Named.emplace(label, id);
        choices.Items.push_back(std::move(label));
    });
    return choices;
}

bool EntityComboRow(const std::string& label, Engine::Entity current, const EntityChoices& choices,
                    Engine::EntityId* chosen)
{
    // Holds the preview first and the clicked item's text afterwards. *chosen is untouched
    // whenever the row returns false.
    std::string shown = current.IsValid() ? EntityLabel(current) : "none";
    if (!ComboValueRow(label, &shown, choices.Items))
        return false;
    const auto named = choices.Named.find(shown);
    if (named == choices.Named.end())
        return false;
    *chosen = named->second;
    return true;
}

bool IsSelfOrAncestor(Engine::Entity ancestor, Engine::Entity entity)
{
    std::set<Engine::EntityId> seen;
    for (Engine::Entity at = entity; at; at = at.GetParent()) {
        if (at.GetEntityId() == ancestor.GetEntityId())
            return true;
        // A repeated id means the links run in a circle, where the loop would never reach a null
        // parent.
        if (!seen.insert(at.GetEntityId()).second)
            return false; // a cycle that does not pass through the ancestor
    }
    return false;
}

} // namespace EditorUI
