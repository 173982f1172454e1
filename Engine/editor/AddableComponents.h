#pragma once

#include <span>
#include <string>
#include <vector>

#include "Engine/scene/Entity.h"

// A row of an "Add ..." list in the inspector: whether an entity has the
// component already, and how to add a new one (with whatever else a new one
// needs, such as the script that drives it). The engine's list and the game's
// are tables of these.
struct AddableComponent {
    const char* Name;
    bool (*Has)(Engine::Entity);
    void (*Add)(Engine::Entity);
    // Whether a new one would work on the entity (for example: its script
    // could be bound); null when it always would. One that would not is not
    // offered.
    bool (*Works)(Engine::Entity) = nullptr;
};

template <typename T>
bool EntityHas(Engine::Entity entity)
{
    return entity.HasComponent<T>();
}

template <typename T>
void AddDefault(Engine::Entity entity)
{
    entity.AddComponent<T>();
}

// A row that adds a default-constructed T.
template <typename T>
constexpr AddableComponent Addable(const char* name)
{
    return {name, &EntityHas<T>, &AddDefault<T>};
}

// The names of the table's components the entity lacks and that would work on
// it, in the table's order.
std::vector<std::string> MissingComponentNames(std::span<const AddableComponent> table, Engine::Entity entity);

// Adds the table's component of that name when the list would offer it; any
// other name changes nothing.
void AddComponentNamed(std::span<const AddableComponent> table, Engine::Entity entity, const std::string& name);

// A combo row showing "add..." that lists what the entity lacks and adds the
// one chosen; no row when it lacks nothing.
void AddComponentComboRow(const std::string& label, std::span<const AddableComponent> table, Engine::Entity entity);
