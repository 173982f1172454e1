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

// Builds the collider's actor from the entity's mesh, physics material and
// world transform and puts it into the physics scene. Without a mesh
// component, or with a mesh that cannot be cooked, the collider stays without
// an actor. Later changes of mesh, transform or material reach the collider
// only through its update signal.
template <typename Collider, typename Cook, typename MakeActor, typename MakeShape>
void BuildCollider(Registry& registry, EntityId entity, Physics::PsScene& scene, Cook cook, MakeActor makeActor,
                   MakeShape makeShape)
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

    const TransformComponent world = GetWorldTransform(registry, entity);
    const std::shared_ptr<Mesh> mesh = MeshLibrary::Get(registry.Get<MeshComponent>(entity).Mesh);
    const std::shared_ptr<Physics::PsMesh> collision = mesh ? mesh->GetPsMesh() : nullptr;
    const auto cooked = collision ? cook(*collision) : nullptr;
    if (!cooked)
        return;
    auto actor = makeActor(world);
    auto shape = makeShape(cooked, world.Scale, registry.Get<PhysicsMaterialComponent>(entity).Material);
    if (!actor || !shape || !actor->AttachShape(shape))
        return;
    // Fetched again: adding the material ran handlers that may have grown pools.
    registry.Get<Collider>(entity).Actor = actor;
    scene.AddActor(actor, Entity(entity, &registry));
}

} // namespace

void Scene::OnStaticColliderConstruct(Registry& registry, EntityId entity)
{
    BuildCollider<StaticColliderComponent>(
        registry, entity, *m_PhysicsScene, [](Physics::PsMesh& mesh) { return mesh.GetTriangleMesh(); },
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
        registry, entity, *m_PhysicsScene, [](Physics::PsMesh& mesh) { return mesh.GetConvexMesh(); },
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
