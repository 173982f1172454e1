/*
 * Resolves parent links into world matrices and world transforms, and converts world poses back
 * into local values. ParentChain does the walking for both world forms and returns the entity
 * first and its root last, so the getters go through it backwards, from root to entity. Nothing is
 * cached: each call walks the links again. The set of reported chains is shared by the whole
 * process, whichever registry is passed.
 */
#include "Engine/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_set>
#include <vector>

#include "Engine/core/Log.h"

namespace Engine {

using Component::Core::Identifier;
using Component::Core::ParentComponent;
using Component::Core::TagComponent;
using Component::Core::TransformComponent;

namespace {

// Entities whose chain has been reported, by identifier (unique in the run
// whatever registry holds the entity), or by handle when they have none: the
// chain is walked every frame, and it is said once.
std::unordered_set<std::uint64_t>& ReportedChains()
{
    static std::unordered_set<std::uint64_t> reported;
    return reported;
}

std::uint64_t ChainKey(const Registry& registry, EntityId entity)
{
    if (const auto* identifier = registry.TryGet<Identifier>(entity); identifier && identifier->ID != 0)
        return identifier->ID;
    // Bit 32 keeps a handle apart from a small identifier: handle 5 does not share a key with
    // identifier 5. An identifier of 0 counts as none.
    return (std::uint64_t{1} << 32) | ToIntegral(entity);
}

void ReportChain(const Registry& registry, EntityId entity, const char* what)
{
    if (!ReportedChains().insert(ChainKey(registry, entity)).second)
        return;
    const auto* identifier = registry.TryGet<Identifier>(entity);
    const auto* tag = registry.TryGet<TagComponent>(entity);
    ENGINE_WARN("Parent chain of entity {0} \"{1}\" {2}; its ancestors above that are ignored",
                identifier ? identifier->ID : 0u, tag ? tag->Tag : std::string(), what);
}

// The entity first, its root last.
std::vector<EntityId> ParentChain(const Registry& registry, EntityId entity)
{
    std::vector<EntityId> chain{entity};
    EntityId current = entity;
    while (const auto* parent = registry.TryGet<ParentComponent>(current)) {
        const EntityId next = parent->Parent;
        // A null or dead parent ends the chain without a warning; only loops and excess depth are
        // reported.
        if (IsNull(next) || !registry.Valid(next))
            break;
        // The chain already holds the entity itself, so a self-parent is caught on the first step.
        // If A and B are each other's parent, the chain from A is A, B.
        const bool cycle = std::find(chain.begin(), chain.end(), next) != chain.end();
        if (cycle || static_cast<int>(chain.size()) >= MaxHierarchyDepth) {
            ReportChain(registry, entity, cycle ? "loops back on itself" : "is too deep");
            break;
        }
        chain.push_back(next);
        current = next;
    }
    return chain;
}

TransformComponent LocalOf(const Registry& registry, EntityId entity)
{
    const auto* transform = registry.TryGet<TransformComponent>(entity);
    return transform ? *transform : TransformComponent{};
}

} // namespace

void SilenceParentChainWarning(const Registry& registry, EntityId entity)
{
    // The key depends on the identifier, so the entity must have its final one by now; a later
    // change gives it a new key and the warning could appear again.
    ReportedChains().insert(ChainKey(registry, entity));
}

glm::mat4 GetTransformMatrix(const TransformComponent& t)
{
    // Half angles build a unit quaternion, whose rotation matrix is written out below. A z
    // rotation of pi/2 gives w = qz = 0.7071, so the first column becomes (0, 1, 0) and x turns
    // into y.
    const float cx = std::cos(t.Rotation.x * 0.5f), sx = std::sin(t.Rotation.x * 0.5f);
    const float cy = std::cos(t.Rotation.y * 0.5f), sy = std::sin(t.Rotation.y * 0.5f);
    const float cz = std::cos(t.Rotation.z * 0.5f), sz = std::sin(t.Rotation.z * 0.5f);
    const float w = cx * cy * cz + sx * sy * sz;
    const float qx = sx * cy * cz - cx * sy * sz;
    const float qy = cx * sy * cz + sx * cy * sz;
    const float qz = cx * cy * sz - sx * sy * cz;

    glm::mat4 m(1.0f);
    // Each column is scaled as a whole, which applies the scale before the rotation.
    m[0] = glm::vec4(1 - 2 * (qy * qy + qz * qz), 2 * (qx * qy + w * qz), 2 * (qx * qz - w * qy), 0) * t.Scale.x;
    m[1] = glm::vec4(2 * (qx * qy - w * qz), 1 - 2 * (qx * qx + qz * qz), 2 * (qy * qz + w * qx), 0) * t.Scale.y;
    m[2] = glm::vec4(2 * (qx * qz + w * qy), 2 * (qy * qz - w * qx), 1 - 2 * (qx * qx + qy * qy), 0) * t.Scale.z;
    m[3] = glm::vec4(t.Translation, 1.0f);
    return m;
}

glm::mat4 GetWorldMatrix(const Registry& registry, EntityId entity)
{
    const std::vector<EntityId> chain = ParentChain(registry, entity);
    glm::mat4 world(1.0f);
    // An ancestor without a transform is skipped, which equals an identity step.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        if (const auto* transform = registry.TryGet<TransformComponent>(*it))
            world = world * GetTransformMatrix(*transform);
    return world;
}

glm::vec3 GetWorldPosition(const Registry& registry, EntityId entity)
{
    const glm::mat4 world = GetWorldMatrix(registry, entity);
    return {world[3][0], world[3][1], world[3][2]};
}

TransformComponent GetWorldTransform(const Registry& registry, EntityId entity)
{
    const std::vector<EntityId> chain = ParentChain(registry, entity);
    auto it = chain.rbegin();
    TransformComponent world = LocalOf(registry, *it);
    // Each step places the child by its parent's accumulated transform. Under a parent at x = 10
    // with scale 2, a child at x = 1 with scale 3 ends at x = 12 with scale 6.
    for (++it; it != chain.rend(); ++it) {
        const TransformComponent parent = world;
        world = LocalOf(registry, *it);
        world.Rotation = parent.Rotation + world.Rotation;
        world.Scale = parent.Scale * world.Scale;
        world.Translation = glm::vec3(GetTransformMatrix(parent) * glm::vec4(world.Translation, 1.0f));
    }
    return world;
}

void SetWorldPose(Registry& registry, EntityId entity, const glm::vec3& translation, const glm::vec3& rotation)
{
    auto* transform = registry.TryGet<TransformComponent>(entity);
    if (!transform)
        return;
    const std::vector<EntityId> chain = ParentChain(registry, entity);
    // A chain of one means no usable parent, so world and local values are the same.
    if (chain.size() < 2) {
        transform->Translation = translation;
        transform->Rotation = rotation;
        return;
    }
    // The inverse of GetWorldTransform's step from the parent: angles add, and
    // the translation is placed by the parent's world matrix.
    const TransformComponent parent = GetWorldTransform(registry, chain[1]);
    transform->Rotation = rotation - parent.Rotation;
    const glm::mat4 placing = GetTransformMatrix(parent);
    // The determinant is the product of the parent's three world scales, so a zero axis makes it 0
    // and leaves no inverse. The rotation has already been written by then and stays.
    const float determinant = glm::determinant(placing);
    if (std::isfinite(determinant) && std::abs(determinant) > 1e-12f)
        transform->Translation = glm::vec3(glm::inverse(placing) * glm::vec4(translation, 1.0f));
}

void Unparent(Registry& registry, EntityId entity)
{
    if (!registry.Has<ParentComponent>(entity))
        return;
    // Read while the parent link still exists; once it is removed, the same call would return only
    // the local values.
    const TransformComponent world = GetWorldTransform(registry, entity);
    if (auto* transform = registry.TryGet<TransformComponent>(entity)) {
        *transform = world;
        registry.Update<TransformComponent>(entity);
    } else {
        // Without a transform of its own the entity stood where its parent placed it, so it needs
        // one now to stay there.
        registry.Emplace<TransformComponent>(entity, world);
    }
    registry.Remove<ParentComponent>(entity);
}

} // namespace Engine
