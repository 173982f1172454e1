#pragma once

#include <glm/glm.hpp>

#include "Engine/scene/EntityId.h"
#include "Engine/scene/Registry.h"
#include "Engine/scene/components/CoreComponents.h"

namespace Engine {

// Two world forms exist and they differ once a chain mixes rotations about
// different axes or scales unevenly: the world matrix multiplies the local
// matrices (drawing, cameras, lights, emitters, positional sound); the world
// transform adds Euler angles and multiplies scales per axis (physics,
// controllers, listener, scripts, unparenting).
//
// Parent chains are followed only through live entities and at most
// MaxHierarchyDepth levels; a parent that is dead, null or already in the chain
// (a cycle or self-parent from a file or the editor) counts as none.

inline constexpr int MaxHierarchyDepth = 256;

// A chain that loops or is too deep is logged once per entity, naming its
// identifier and tag. The scene reader, which has already said so with the
// file and line, silences that line for the entity.
void SilenceParentChainWarning(const Registry& registry, EntityId entity);

// Translation x rotation (about x, then y, then z) x scale.
glm::mat4 GetTransformMatrix(const Component::Core::TransformComponent& transform);

glm::mat4 GetWorldMatrix(const Registry& registry, EntityId entity);
// The translation column of the world matrix.
glm::vec3 GetWorldPosition(const Registry& registry, EntityId entity);
Component::Core::TransformComponent GetWorldTransform(const Registry& registry, EntityId entity);

// Writes the entity's own translation and rotation so that its world transform
// (GetWorldTransform) has the given ones; an entity without a live parent gets
// them as they are. Scale is left alone, and so is the translation under a
// parent whose world scale has a zero axis (no place in its frame is known).
void SetWorldPose(Registry& registry, EntityId entity, const glm::vec3& translation, const glm::vec3& rotation);

// Detaches the entity from its parent and gives it its former world transform
// as its local one (publishing the transform's update). Without a parent it is
// left unchanged.
void Unparent(Registry& registry, EntityId entity);

} // namespace Engine
