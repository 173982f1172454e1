/*
 * Filters a component table against an entity, shows the remaining names in a combo and adds the
 * one picked. Listing and adding go through the same test, so a name that is no longer on offer is
 * ignored.
 */
#include "Engine/editor/AddableComponents.h"

#include "Engine/editor/EditorUI.h"

namespace {

bool Offered(const AddableComponent& component, Engine::Entity entity)
{
    // A null Works must be tested before the call; it counts as a yes.
    return !component.Has(entity) && (!component.Works || component.Works(entity));
}

} // namespace

std::vector<std::string> MissingComponentNames(std::span<const AddableComponent> table, Engine::Entity entity)
{
    std::vector<std::string> names;
    for (const AddableComponent& component : table) {
        if (Offered(component, entity))
            names.emplace_back(component.Name);
    }
    return names;
}

void AddComponentNamed(std::span<const AddableComponent> table, Engine::Entity entity, const std::string& name)
{
    for (const AddableComponent& component : table) {
        // Tested again for each row, because an Add may change what the entity has.
        if (name == component.Name && Offered(component, entity))
            component.Add(entity);
    }
}

void AddComponentComboRow(const std::string& label, std::span<const AddableComponent> table, Engine::Entity entity)
{
    const std::vector<std::string> items = MissingComponentNames(table, entity);
    if (items.empty())
        return;
    std::string chosen = "add...";
    if (EditorUI::ComboValueRow(label, &chosen, items))
        AddComponentNamed(table, entity, chosen);
}
