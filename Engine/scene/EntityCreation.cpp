/*
 * Builds entities from a common base of identifier, tag and transform, then, for a duplicate, adds
 * the source's other components one at a time. Adds go through the registry and may run construct
 * handlers before the next statement, so the order of statements is part of the behaviour.
 * Identifiers come from IdentifierPool, which all registries share, so a duplicate gets its own
 * and not its source's.
 */
#include "Engine/scene/EntityCreation.h"

#include "Engine/scene/IdentifierPool.h"
#include "Engine/scene/components/AudioComponents.h"
#include "Engine/scene/components/CoreComponents.h"
#include "Engine/scene/components/PhysicsComponents.h"
#include "Engine/scene/components/RendererComponents.h"

namespace Engine {

namespace {

// The identifier must already be reserved in IdentifierPool, as it is stored unchecked. The
// default transform added here is why DuplicateEntity assigns to the copy's transform instead of
// emplacing one.
EntityId CreateWithIdentifier(Registry& registry, const std::string& name, std::uint32_t identifier)
{
    using namespace Component::Core;
    const EntityId entity = registry.Create();
    registry.Emplace<Identifier>(entity, identifier);
    registry.Emplace<TagComponent>(entity, name.empty() ? std::string("Entity") : name);
    registry.Emplace<TransformComponent>(entity);
    return entity;
}

// Adds to the copy what make() builds from the source's component, when the
// source has one. The source component is read through a fresh lookup each
// time, since earlier adds may have run handlers that grew its pool.
template <typename T, typename Make>
void CopyIfPresent(Registry& registry, EntityId source, EntityId copy, Make make)
{
    // The make functions passed in this file return by value, so the new component is complete
    // before Emplace starts and original is not read once the pool may have changed.
    if (const T* original = registry.TryGet<T>(source))
        registry.Emplace<T>(copy, make(*original));
}

// The copy's T is built without arguments, so no value of the source's is carried over; this suits
// components whose presence alone matters.
template <typename T>
void CopyTagIfPresent(Registry& registry, EntityId source, EntityId copy)
{
    if (registry.Has<T>(source))
        registry.Emplace<T>(copy);
}

} // namespace

EntityId CreateEntity(Registry& registry, const std::string& name)
{
    return CreateWithIdentifier(registry, name, IdentifierPool::New());
}

EntityId CreateEntity(Registry& registry, const std::string& name, std::uint32_t wantedIdentifier)
{
    return CreateWithIdentifier(registry, name, IdentifierPool::Register(wantedIdentifier));
}

Entity CreateEntityWithID(Registry& registry, const std::string& name, std::uint32_t wantedIdentifier)
{
    return {CreateEntity(registry, name, wantedIdentifier), &registry};
}

EntityId DuplicateEntity(Registry& registry, EntityId source)
{
    using namespace Component::Core;
    using namespace Component::Renderer;
    using namespace Component::Audio;
    using namespace Component::Physics;
    if (!registry.Valid(source))
        return NullEntity;

    const auto* tag = registry.TryGet<TagComponent>(source);
    // A missing or empty tag becomes "Entity" on the copy. The argument is a temporary string, not
    // a reference into the tag pool, which gains an element during this call.
    const EntityId copy = CreateEntity(registry, tag ? tag->Tag : std::string());

    // The order matters: parent, transform, mesh and physics material must be in
    // place before the colliders, the controller and the sounds are built.
    CopyIfPresent<ParentComponent>(registry, source, copy, [](const ParentComponent& p) { return p; });
    if (const auto* transform = registry.TryGet<TransformComponent>(source)) {
        const TransformComponent value = *transform;
        // A second Emplace would be refused, so the value is written in place; Update must follow,
        // since a plain assignment publishes nothing to listeners.
        registry.Get<TransformComponent>(copy) = value;
        registry.Update<TransformComponent>(copy);
    }
    CopyTagIfPresent<Unserializable>(registry, source, copy);
    CopyIfPresent<MeshComponent>(registry, source, copy, [](const MeshComponent& m) { return m; });
    CopyIfPresent<MaterialComponent>(registry, source, copy, [](const MaterialComponent& m) { return m; });
    CopyTagIfPresent<ShadowComponent>(registry, source, copy);
    CopyIfPresent<DirectionalLightComponent>(registry, source, copy,
                                             [](const DirectionalLightComponent& l) { return l; });
    CopyIfPresent<PointLightComponent>(registry, source, copy, [](const PointLightComponent& l) { return l; });
    CopyIfPresent<CameraComponent>(registry, source, copy, [](const CameraComponent& c) { return c; });
    // Owned objects are never shared: copies start without them and their
    // construct handlers make their own.
    CopyIfPresent<PhysicsMaterialComponent>(registry, source, copy, [](const PhysicsMaterialComponent& m) {
        PhysicsMaterialComponent fresh = m;
        // Clears the pointer in the local copy only; the source keeps its material.
        fresh.Material.reset();
        return fresh;
    });
    CopyIfPresent<DynamicConvexComponent>(registry, source, copy, [](const DynamicConvexComponent&) {
        // No field of the source is read: only the fact that it has this component carries over.
        return DynamicConvexComponent{};
    });
    CopyIfPresent<StaticColliderComponent>(registry, source, copy, [](const StaticColliderComponent&) {
        return StaticColliderComponent{};
    });
    CopyIfPresent<CharacterControllerComponent>(registry, source, copy, [](const CharacterControllerComponent& c) {
        CharacterControllerComponent fresh = c;
        fresh.Controller.reset();
        return fresh;
    });
    CopyIfPresent<Sound2DComponent>(registry, source, copy, [](const Sound2DComponent& s) {
        // These three settings are all that carries over; the 3D sound below also passes Paused.
        return Sound2DComponent(s.SoundSource, s.Loop, s.Volume);
    });
    CopyIfPresent<Sound3DComponent>(registry, source, copy, [](const Sound3DComponent& s) {
        return Sound3DComponent(s.SoundSource, s.Loop, s.Paused, s.Volume);
    });
    CopyTagIfPresent<ListenerComponent>(registry, source, copy);
    return copy;
}

} // namespace Engine
