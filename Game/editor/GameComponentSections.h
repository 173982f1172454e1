#pragma once

#include <string>
#include <vector>

#include "Engine/scene/Entity.h"
#include "components/GameComponents.h"

class SceneHierarchyPanel;

// The game's components in the editor's entity inspector: an "Add Game Comp."
// row after the engine's "Add Comp." row, and one section per game component
// after the engine's sections.
void InstallGameComponentSections(SceneHierarchyPanel& panel);

namespace GameSections {

// The names "Add Game Comp." offers for the entity, in the menu's order.
std::vector<std::string> AddableGameComponents(Engine::Entity entity);
// Adds the game component of that menu name and binds the script that plays
// it (flicker, footsteps, pick-ups); a monster or hero added here gets none.
void AddGameComponentNamed(Engine::Entity entity, const std::string& name);

void DrawAddGameComponentCombo(Engine::Entity entity);
void DrawGameComponents(Engine::Entity entity);

void DrawMonsterProperties(MonsterComponent& monster);
void DrawHeroProperties(HeroComponent& hero);
void DrawPointLightFlickerProperties(PointLightFlickerComponent& flicker);
void DrawWalkingSoundProperties(WalkingSoundComponent& walking);
void DrawHealthItemProperties(HealthItemComponent& item);
void DrawManaItemProperties(ManaItemComponent& item);

} // namespace GameSections
