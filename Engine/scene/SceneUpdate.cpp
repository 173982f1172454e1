// The scene in time: one fixed physics step of 1/60 s at most per frame
// (kinematic movement, scripts, character controllers, the simulation with its
// collision events, the pose sync), then every frame the spectator camera,
// sound and particles with the frame's own step.
#include <type_traits>

#include <glm/gtc/quaternion.hpp>

#include "Engine/audio/SoundEngine.h"
#include "Engine/core/EulerAngles.h"
#include "Engine/physics/PsRigidActor.h"
#include "Engine/physics/PsCapsuleController.h"
#include "Engine/physics/PsScene.h"
#include "Engine/renderer/ParticleSystem.h"
#include "Engine/scene/Components.h"
#include "Engine/scene/Scene.h"
#include "Engine/scene/ScriptableEntity.h"
#include "Engine/scene/Transform.h"

namespace Engine {

using Component::Audio::ListenerComponent;
using Component::Audio::Sound3DComponent;
using Component::Core::NativeScriptComponent;
using Component::Core::TransformComponent;
using Component::Physics::CharacterControllerComponent;
using Component::Physics::DynamicConvexComponent;
using Component::Physics::KinematicMovementComponent;
using Component::Physics::RigidDynamicComponent;
using Component::Renderer::ParticleSystemComponent;

void Scene::OnUpdate(float timeStep)
{
    m_Accumulator += timeStep;
    // Strictly greater: a frame of exactly 1/60 s leaves its time for the next.
    if (m_Accumulator > FixedStep) {
        m_Accumulator -= FixedStep;
        UpdateKinematicMovement(FixedStep);
        UpdateNativeScripts(FixedStep);
        UpdateCharacterControllers(FixedStep);
        if (m_PhysicsScene)
            m_PhysicsScene->Simulate(FixedStep);
        SyncPhysicsTransforms();
    }

    if (m_Spectating)
        m_SpectatorCamera.OnUpdate(timeStep);
    UpdateAudio();
    UpdateParticleSystems(timeStep);
}

void Scene::UpdateKinematicMovement(float step)
{
    m_Registry.ViewOf<RigidDynamicComponent, KinematicMovementComponent, TransformComponent>().Each(
        [&](EntityId entity) {
            auto& transform = m_Registry.Get<TransformComponent>(entity);
            const auto& movement = m_Registry.Get<KinematicMovementComponent>(entity);
            transform.Translation += movement.Movement * step;
            const auto& body = m_Registry.Get<RigidDynamicComponent>(entity).Actor;
            if (!body)
                return;
            const TransformComponent world = GetWorldTransform(m_Registry, entity);
            body->SetKinematicTarget({world.Translation, movement.Rotation});
        });

    // A kinematic body that no movement drives (a hero carrying a mesh, a
    // monster standing still) is carried by its entity: scripts and mouse look
    // own the transform, and the body follows it.
    m_Registry.ViewOf<RigidDynamicComponent, TransformComponent>(Exclude<KinematicMovementComponent>).Each(
        [&](EntityId entity) {
            const auto& body = m_Registry.Get<RigidDynamicComponent>(entity).Actor;
            if (!body || !body->IsKinematic())
                return;
            const TransformComponent world = GetWorldTransform(m_Registry, entity);
            body->SetKinematicTarget({world.Translation, glm::quat(world.Rotation)});
        });
}

void Scene::UpdateNativeScripts(float step)
{
    m_Registry.ViewOf<NativeScriptComponent>().Each([&](EntityId entity) {
        // Fetched per entity: a script may add or remove others' scripts.
        const auto* script = m_Registry.TryGet<NativeScriptComponent>(entity);
        if (script && script->Enabled && script->Instance)
            script->Instance->OnUpdate(step);
    });
}

namespace {

// The bodies' world poses go into the entities' own transforms, through the
// parent's frame for a child, so a child body stays where physics put it.
template <typename BodyComponent>
void SyncBodies(Registry& registry)
{
    registry.ViewOf<BodyComponent, TransformComponent>().Each([&](EntityId entity) {
        const auto& actor = registry.Get<BodyComponent>(entity).Actor;
        if (!actor)
            return;
        // Its transform leads and the body has just followed it: writing the
        // pose back would only round the transform's angles through a quaternion.
        if constexpr (std::is_same_v<BodyComponent, RigidDynamicComponent>) {
            if (actor->IsKinematic() && !registry.Has<KinematicMovementComponent>(entity))
                return;
        }
        const Physics::PsTransform pose = actor->GetGlobalPose();
        SetWorldPose(registry, entity, pose.Position,
                     Math::QuatToEuler(pose.Rotation.x, pose.Rotation.y, pose.Rotation.z, pose.Rotation.w));
    });
}

} // namespace

void Scene::SyncPhysicsTransforms()
{
    SyncBodies<RigidDynamicComponent>(m_Registry);
    m_Registry.ViewOf<CharacterControllerComponent, TransformComponent>().Each(
        [](CharacterControllerComponent& controller, TransformComponent& transform) {
            if (!controller.Controller)
                return;
            const glm::dvec3 position = controller.Controller->GetPosition();
            transform.Translation = glm::vec3(static_cast<float>(position.x), static_cast<float>(position.y),
                                              static_cast<float>(position.z));
        });
    SyncBodies<DynamicConvexComponent>(m_Registry);
}

void Scene::UpdateAudio()
{
    const EntityId listener = m_Registry.ViewOf<ListenerComponent, TransformComponent>().Front();
    if (!IsNull(listener)) {
        const TransformComponent world = GetWorldTransform(m_Registry, listener);
        const glm::vec3 look = glm::mat3_cast(glm::quat(world.Rotation)) * glm::vec3(0.0f, 0.0f, 1.0f);
        SoundEngine::SetListenerPosition(world.Translation, look);
    }

    m_Registry.ViewOf<Sound3DComponent, TransformComponent>().Each([&](EntityId entity) {
        auto& sound = m_Registry.Get<Sound3DComponent>(entity);
        if (sound.SoundHandle)
            sound.SoundHandle.SetPosition(GetWorldPosition(m_Registry, entity));
    });
}

void Scene::UpdateParticleSystems(float timeStep)
{
    m_Registry.ViewOf<ParticleSystemComponent>().Each([&](EntityId entity) {
        auto& particles = m_Registry.Get<ParticleSystemComponent>(entity);
        if (!particles.System)
            return;
        particles.System->Update(timeStep, GetWorldPosition(m_Registry, entity), particles.EmitPower,
                                 particles.Cooling, particles.ParticleSize, particles.ColorStart, particles.ColorEnd);
    });
}

} // namespace Engine
