#include "Engine/core/Log.h"
#include "Engine/library/MeshLibrary.h"
#include "Engine/physics/PhysicsAPI.h"
#include "Engine/physics/PsCapsuleController.h"
#include "Engine/physics/PsMaterial.h"
#include "Engine/physics/PsMesh.h"
#include "Engine/physics/PsRigidActor.h"
#include "Engine/physics/PsScene.h"
#include "Engine/physics/PsShape.h"
#include "Engine/renderer/Mesh.h"
#include "Engine/scene/Scene.h"
#include "Engine/scene/Transform.h"
#include "Engine/scene/components/PhysicsComponents.h"
#include "Engine/scene/components/RendererComponents.h"

namespace Engine {

using namespace Component::Physics;
using Component::Core::TransformComponent;

namespace {

// Takes the actor out of the physics scene, then lets go of it; whoever else
// holds it (the game code that made it) keeps it alive.
template <typename ActorPointer>
void RemoveAndRelease(Physics::PsScene& scene, ActorPointer& actor)
{
    if (!actor)
        return;
    scene.RemoveActor(actor.get());
    actor.reset();
}

// What a collider is called in messages, and what its mesh is cooked into.
struct ColliderKind {
    const char* Name;
    const char* Cooked;
};
constexpr ColliderKind StaticCollider{"StaticColliderComponent", "triangle mesh"};
constexpr ColliderKind DynamicConvex{"DynamicConvexComponent", "convex hull"};

// Builds the collider's actor from the entity's mesh, physics material and
// world transform and puts it into the physics scene. Without a mesh
// component the collider waits for its update; with a mesh that cannot be
// cooked, or a pose or scale the physics refuses, it stays without an actor
// and a warning names the entity. Later changes of mesh, transform or material
// reach the collider only through its update signal.
template <typename Collider, typename Cook, typename MakeActor, typename MakeShape>
void BuildCollider(Registry& registry, EntityId entity, Physics::PsScene& scene, const ColliderKind& kind, Cook cook,
                   MakeActor makeActor, MakeShape makeShape)
{
    using Component::Renderer::MeshComponent;
    Collider* collider = registry.TryGet<Collider>(entity);
    if (!collider)
        return;
    // A component copied from another carries that one's actor, which this
    // entity must neither keep nor later take out of the physics scene.
    collider->Actor.reset();
    if (!registry.Has<MeshComponent>(entity))
        return;
    if (!registry.Has<PhysicsMaterialComponent>(entity))
        registry.Emplace<PhysicsMaterialComponent>(entity);

    const Entity named(entity, &registry);
    const TransformComponent world = GetWorldTransform(registry, entity);
    const std::string& meshName = registry.Get<MeshComponent>(entity).Mesh;
    const std::shared_ptr<Mesh> mesh = MeshLibrary::Get(meshName);
    const std::shared_ptr<Physics::PsMesh> collision = mesh ? mesh->GetPsMesh() : nullptr;
    const auto cooked = collision ? cook(*collision) : nullptr;
    if (!cooked) {
        ENGINE_WARN("{0}: {1} has no physics body: the mesh \"{2}\" gives no {3}", named.ToString(), kind.Name,
                    meshName, kind.Cooked);
        return;
    }
    auto actor = makeActor(world);
    if (!actor) {
        ENGINE_WARN("{0}: {1} has no physics body: its world position ({2}, {3}, {4}) or rotation ({5}, {6}, {7}) is "
                    "not a number",
                    named.ToString(), kind.Name, world.Translation.x, world.Translation.y, world.Translation.z,
                    world.Rotation.x, world.Rotation.y, world.Rotation.z);
        return;
    }
    auto shape = makeShape(cooked, world.Scale, registry.Get<PhysicsMaterialComponent>(entity).Material);
    if (!shape) {
        ENGINE_WARN("{0}: {1} has no physics body: its world scale ({2}, {3}, {4}) is not above 0 on every axis",
                    named.ToString(), kind.Name, world.Scale.x, world.Scale.y, world.Scale.z);
        return;
    }
    if (!actor->AttachShape(shape)) {
        ENGINE_WARN("{0}: {1} has no physics body: its shape could not be attached", named.ToString(), kind.Name);
        return;
    }
    // Fetched again: adding the material ran handlers that may have grown pools.
    registry.Get<Collider>(entity).Actor = actor;
    scene.AddActor(actor, named);
}

} // namespace

void Scene::OnStaticColliderConstruct(Registry& registry, EntityId entity)
{
    BuildCollider<StaticColliderComponent>(
        registry, entity, *m_PhysicsScene, StaticCollider, [](Physics::PsMesh& mesh) { return mesh.GetTriangleMesh(); },
        [](const TransformComponent& world) {
            return PhysicsAPI::CreateRigidStatic(world.Translation, world.Rotation);
        },
        [](const auto& cooked, const glm::vec3& scale, const auto& material) {
            return PhysicsAPI::CreateTriangleMeshShape(cooked, scale, material);
        });
}

void Scene::OnStaticColliderUpdate(Registry& registry, EntityId entity)
{
    RemoveAndRelease(*m_PhysicsScene, registry.Get<StaticColliderComponent>(entity).Actor);
    OnStaticColliderConstruct(registry, entity);
}

void Scene::OnDynamicConvexConstruct(Registry& registry, EntityId entity)
{
    BuildCollider<DynamicConvexComponent>(
        registry, entity, *m_PhysicsScene, DynamicConvex, [](Physics::PsMesh& mesh) { return mesh.GetConvexMesh(); },
        [](const TransformComponent& world) {
            return PhysicsAPI::CreateRigidDynamic(world.Translation, world.Rotation);
        },
        [](const auto& cooked, const glm::vec3& scale, const auto& material) {
            return PhysicsAPI::CreateConvexMeshShape(cooked, scale, material);
        });
}

void Scene::OnDynamicConvexUpdate(Registry& registry, EntityId entity)
{
    RemoveAndRelease(*m_PhysicsScene, registry.Get<DynamicConvexComponent>(entity).Actor);
    OnDynamicConvexConstruct(registry, entity);
}

void Scene::OnPhysicsMaterialConstruct(Registry& registry, EntityId entity)
{
    auto& component = registry.Get<PhysicsMaterialComponent>(entity);
    component.Material =
        PhysicsAPI::CreateMaterial(component.StaticFriction, component.DynamicFriction, component.Restitution);
}

void Scene::OnPhysicsMaterialUpdate(Registry& registry, EntityId entity)
{
    auto& component = registry.Get<PhysicsMaterialComponent>(entity);
    if (!component.Material) {
        OnPhysicsMaterialConstruct(registry, entity);
        return;
    }
    // Changed in place so the shapes that use it see the new values.
    component.Material->SetStaticFriction(component.StaticFriction);
    component.Material->SetDynamicFriction(component.DynamicFriction);
    component.Material->SetRestitution(component.Restitution);
}

void Scene::OnPhysicsMaterialDestroy(Registry& registry, EntityId entity)
{
    // Shapes made with it keep their own share.
    registry.Get<PhysicsMaterialComponent>(entity).Material.reset();
}

void Scene::OnStaticColliderDestroy(Registry& registry, EntityId entity)
{
    RemoveAndRelease(*m_PhysicsScene, registry.Get<StaticColliderComponent>(entity).Actor);
}

void Scene::OnDynamicConvexDestroy(Registry& registry, EntityId entity)
{
    RemoveAndRelease(*m_PhysicsScene, registry.Get<DynamicConvexComponent>(entity).Actor);
}

void Scene::OnCharacterControllerConstruct(Registry& registry, EntityId entity)
{
    auto& component = registry.Get<CharacterControllerComponent>(entity);
    // Not the controller of a component this one was copied from.
    component.Controller.reset();
    const auto* transform = registry.TryGet<TransformComponent>(entity);
    if (!transform) {
        ENGINE_WARN("{0} has a character controller but no transform; no capsule is made",
                    Entity(entity, &registry).ToString());
        return;
    }
    // The capsule is placed at the local translation, standing, whatever the
    // component's crouching state says.
    component.Controller = m_PhysicsScene->CreateController(component.StandingHeight - 2.0f * component.Radius,
                                                            component.Radius, transform->Translation);
    if (!component.Controller)
        ENGINE_WARN("{0}: no capsule for standing height {1} and radius {2}", Entity(entity, &registry).ToString(),
                    component.StandingHeight, component.Radius);
}

void Scene::OnCharacterControllerUpdate(Registry& registry, EntityId entity)
{
    registry.Get<CharacterControllerComponent>(entity).Controller.reset();
    OnCharacterControllerConstruct(registry, entity);
}

void Scene::OnCharacterControllerDestroy(Registry& registry, EntityId entity)
{
    registry.Get<CharacterControllerComponent>(entity).Controller.reset();
}

void Scene::OnRigidConstruct(Registry& registry, EntityId entity)
{
    const auto& actor = registry.Get<RigidComponent>(entity).Actor;
    if (actor)
        m_PhysicsScene->AddActor(actor, Entity(entity, &registry));
}

void Scene::OnRigidDestroy(Registry& registry, EntityId entity)
{
    RemoveAndRelease(*m_PhysicsScene, registry.Get<RigidComponent>(entity).Actor);
}

void Scene::OnRigidDynamicConstruct(Registry& registry, EntityId entity)
{
    const auto& actor = registry.Get<RigidDynamicComponent>(entity).Actor;
    if (actor)
        m_PhysicsScene->AddActor(actor, Entity(entity, &registry));
}

void Scene::OnRigidDynamicDestroy(Registry& registry, EntityId entity)
{
    RemoveAndRelease(*m_PhysicsScene, registry.Get<RigidDynamicComponent>(entity).Actor);
}

} // namespace Engine
