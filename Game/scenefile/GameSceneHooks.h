#pragma once

#include "Engine/scene/Entity.h"

namespace YAML {
class Emitter;
class Node;
} // namespace YAML

// The game's blocks in scene files: "MonsterComponent", "HeroComponent",
// "PointLightFlickerComponent", "WalkingSoundComponent",
// "HealthItemComponent" and "ManaItemComponent", in that order, at the end of
// each entity's map.

// Writes the entity's game blocks.
void WriteGameComponents(YAML::Emitter& out, Engine::Entity entity);

// Reads them back so that the scene plays at once: each component gets its
// script, and a monster (or a hero) with a mesh its kinematic actor. Every
// block is read on its own; the ones that are broken (a key missing, a value
// of the wrong form or not finite) are left out and reported together in one
// YAML::Exception naming each block and key, which the scene reader logs with
// the file and entity.
void ReadGameComponents(Engine::Entity entity, const YAML::Node& node);

// Makes scene files carry the game's blocks, and tells the scene reader the
// keys each one holds (it names any other key as passed over); the game
// application does this before it loads its first scene.
void InstallGameSceneHooks();
