/*
 * Sets a scene up, takes it down and ties component lifecycles to the objects behind them. The
 * constructor makes the physics scene and then connects the handlers, so an entity added later
 * finds both in place. From then on, adding, updating or removing a component in the registry
 * publishes a signal that runs the matching handler here. The destructor relies on the same path:
 * it destroys the entities through the registry while the physics scene still stands. Identifier
 * release and reclaim share one set, which tells the destroy handler which identifiers are no
 * longer this scene's to free.
 */
#include "Engine/scene/Scene.h"

#include "Engine/core/Application.h"
#include "Engine/core/Log.h"
#include "Engine/physics/PhysicsAPI.h"
#include "Engine/physics/PsScene.h"
#include "Engine/scene/EntityCreation.h"
#include "Engine/scene/IdentifierPool.h"
#include "Engine/scene/ScriptableEntity.h"
#include "Engine/scene/components/AudioComponents.h"
#include "Engine/scene/components/CoreComponents.h"
#include "Engine/scene/components/PhysicsComponents.h"
#include "Engine/scene/components/RendererComponents.h"

namespace Engine {

SceneContext SceneContext::FromApplication()
{
    SceneContext context;
    if (!Application::Exists()) {
        ENGINE_WARN("Scene made without an application: viewport {0} x {1}, collision events go nowhere",
                    context.ViewportWidth, context.ViewportHeight);
        return context;
    }
    Application& application = Application::Get();
    context.ViewportWidth = application.GetWindow().GetWidth();
    context.ViewportHeight = application.GetWindow().GetHeight();
    // The sink holds the application by reference, so the application must outlive every scene and
    // physics scene that keeps a copy.
    context.EventSink = [&application](Event& event) { application.OnEvent(event); };
    return context;
}

Scene::Scene() : Scene(SceneContext::FromApplication()) {}

// The viewport size is stored in the initialiser list because m_SpectatorCamera, declared further
// down in the class, is built from it.
Scene::Scene(const SceneContext& context)
    : m_ViewportWidth(context.ViewportWidth), m_ViewportHeight(context.ViewportHeight),
      m_EventCallback(context.EventSink)
{
    m_PhysicsScene = PhysicsAPI::CreateScene();
    m_PhysicsScene->SetEventCallback(m_EventCallback);
    ConnectSignals();
}

Scene::~Scene()
{
    // Every actor leaves: waking what each one touched is wasted work.
    if (m_PhysicsScene)
        m_PhysicsScene->SetWakeOnRemove(false);
    // A script's OnDestroy may still spawn something; those go too, so nothing
    // outlives the physics scene with an actor or a sound still owned. Each
    // entity's identifier is freed as it goes (OnIdentifierDestroy).
    for (int round = 0; round < 8 && m_Registry.Alive() > 0; ++round) {
        // The list is a snapshot, so destroy listeners may create and destroy freely: an entity
        // already gone is skipped as a stale id, and one spawned meanwhile waits for the next
        // round. The cap of eight rounds ends the loop even if each destruction spawns another
        // entity.
        const std::vector<EntityId> entities = m_Registry.Entities();
        for (EntityId entity : entities)
            m_Registry.Destroy(entity);
    }
    // Must follow the loop, since destroy handlers may still need the physics scene. The registry
    // itself goes later, as the first declared member, and publishes nothing then.
    m_PhysicsScene.reset();
    m_Skybox.reset();
}

void Scene::ReleaseIdentifiers()
{
    for (EntityId entity : m_Registry.Entities()) {
        if (const auto* identifier = m_Registry.TryGet<Component::Core::Identifier>(entity)) {
            // Only an identifier actually given back is remembered. When two entities carry 42,
            // the first releases it and the second finds it free, so it is released once.
            if (identifier->ID != 0 && IdentifierPool::IsUsed(identifier->ID)) {
                IdentifierPool::Release(identifier->ID);
                m_ReleasedIdentifiers.insert(identifier->ID);
            }
        }
    }
}

void Scene::ReclaimIdentifiers()
{
    for (EntityId entity : m_Registry.Entities()) {
        if (auto* identifier = m_Registry.TryGet<Component::Core::Identifier>(entity)) {
            // If 42 was released and an entity read from the file now holds it, Register returns a
            // fresh identifier; otherwise 42 comes back unchanged. The ID is written in place, so
            // no update is published.
            if (m_ReleasedIdentifiers.contains(identifier->ID))
                identifier->ID = IdentifierPool::Register(identifier->ID);
        }
    }
    // Without this, OnIdentifierDestroy would go on treating the reclaimed identifiers as given
    // away, and they would stay taken after their entities are gone.
    m_ReleasedIdentifiers.clear();
}

Entity Scene::CreateEntity(const std::string& name)
{
    // The qualifier is needed: a plain CreateEntity would find this member function instead of the
    // free one. The returned handle points at m_Registry, so it must not be used after the scene
    // ends.
    return {Engine::CreateEntity(m_Registry, name), &m_Registry};
}

// Stores the size only. Cameras added afterwards pick it up on construct; existing ones keep their
// ratio until SetCameraAspectRatio is called for them.
void Scene::SetViewportSize(std::uint32_t width, std::uint32_t height)
{
    m_ViewportWidth = width;
    m_ViewportHeight = height;
}

void Scene::SetCameraAspectRatio(EntityId camera, std::uint32_t width, std::uint32_t height)
{
    auto* component = m_Registry.TryGet<Component::Renderer::CameraComponent>(camera);
    if (!component || width == 0 || height == 0)
        return;
    // Both sides are cast before dividing: 1280 x 720 gives about 1.78, where integer division
    // would give 1.
    component->AspectRatio = static_cast<float>(width) / static_cast<float>(height);
    component->RecalculateProjection();
}

// The order of these lines matters. Connecting makes the pool, and Registry::Destroy empties pools
// from the last made to the first, so a dying entity loses its rigid bodies first, then colliders,
// materials and sounds, and its script and identifier last. By the time the script handler runs,
// the transform has already been removed.
void Scene::ConnectSignals()
{
    namespace Core = Component::Core;
    namespace Renderer = Component::Renderer;
    namespace Audio = Component::Audio;
    namespace Physics = Component::Physics;
    // The handlers capture this, which holds because a Scene can be neither copied nor moved.
    auto bind = [this](void (Scene::*handler)(Registry&, EntityId)) {
        return [this, handler](Registry& registry, EntityId entity) { (this->*handler)(registry, entity); };
    };
    m_Registry.OnDestroy<Core::Identifier>().Connect(bind(&Scene::OnIdentifierDestroy));
    m_Registry.OnDestroy<Core::NativeScriptComponent>().Connect(bind(&Scene::OnNativeScriptDestroy));
    // Moving an entity publishes this; nothing owned depends on it yet.
    m_Registry.OnUpdate<Core::TransformComponent>().Connect([](Registry&, EntityId) {});
    m_Registry.OnConstruct<Renderer::CameraComponent>().Connect(bind(&Scene::OnCameraConstruct));
    m_Registry.OnDestroy<Renderer::CameraComponent>().Connect(bind(&Scene::OnCameraDestroy));
    m_Registry.OnConstruct<Renderer::ParticleSystemComponent>().Connect(bind(&Scene::OnParticleSystemConstruct));
    m_Registry.OnDestroy<Renderer::ParticleSystemComponent>().Connect(bind(&Scene::OnParticleSystemDestroy));
    m_Registry.OnConstruct<Audio::Sound2DComponent>().Connect(bind(&Scene::OnSound2DConstruct));
    m_Registry.OnUpdate<Audio::Sound2DComponent>().Connect(bind(&Scene::OnSound2DUpdate));
    m_Registry.OnDestroy<Audio::Sound2DComponent>().Connect(bind(&Scene::OnSound2DDestroy));
    m_Registry.OnConstruct<Audio::Sound3DComponent>().Connect(bind(&Scene::OnSound3DConstruct));
    m_Registry.OnUpdate<Audio::Sound3DComponent>().Connect(bind(&Scene::OnSound3DUpdate));
    m_Registry.OnDestroy<Audio::Sound3DComponent>().Connect(bind(&Scene::OnSound3DDestroy));
    m_Registry.OnConstruct<Physics::PhysicsMaterialComponent>().Connect(bind(&Scene::OnPhysicsMaterialConstruct));
    m_Registry.OnUpdate<Physics::PhysicsMaterialComponent>().Connect(bind(&Scene::OnPhysicsMaterialUpdate));
    m_Registry.OnDestroy<Physics::PhysicsMaterialComponent>().Connect(bind(&Scene::OnPhysicsMaterialDestroy));
    m_Registry.OnConstruct<Physics::StaticColliderComponent>().Connect(bind(&Scene::OnStaticColliderConstruct));
    m_Registry.OnUpdate<Physics::StaticColliderComponent>().Connect(bind(&Scene::OnStaticColliderUpdate));
    m_Registry.OnDestroy<Physics::StaticColliderComponent>().Connect(bind(&Scene::OnStaticColliderDestroy));
    m_Registry.OnConstruct<Physics::DynamicConvexComponent>().Connect(bind(&Scene::OnDynamicConvexConstruct));
    m_Registry.OnUpdate<Physics::DynamicConvexComponent>().Connect(bind(&Scene::OnDynamicConvexUpdate));
    m_Registry.OnDestroy<Physics::DynamicConvexComponent>().Connect(bind(&Scene::OnDynamicConvexDestroy));
    m_Registry.OnConstruct<Physics::CharacterControllerComponent>().Connect(
        bind(&Scene::OnCharacterControllerConstruct));
    m_Registry.OnUpdate<Physics::CharacterControllerComponent>().Connect(bind(&Scene::OnCharacterControllerUpdate));
    m_Registry.OnDestroy<Physics::CharacterControllerComponent>().Connect(bind(&Scene::OnCharacterControllerDestroy));
    m_Registry.OnConstruct<Physics::RigidComponent>().Connect(bind(&Scene::OnRigidConstruct));
    m_Registry.OnDestroy<Physics::RigidComponent>().Connect(bind(&Scene::OnRigidDestroy));
    m_Registry.OnConstruct<Physics::RigidDynamicComponent>().Connect(bind(&Scene::OnRigidDynamicConstruct));
    m_Registry.OnDestroy<Physics::RigidDynamicComponent>().Connect(bind(&Scene::OnRigidDynamicDestroy));
}

// An entity's identifier is free again once the entity is gone (a picked-up
// item, a spent ball, a whole scene at its end), so the same file read into
// the next scene keeps the identifiers written in it and a long game does not
// fill the pool. One that Open already gave back belongs to the next scene.
void Scene::OnIdentifierDestroy(Registry& registry, EntityId entity)
{
    // Destroy is published before removal, so the component is still in its pool and can be read
    // here.
    const std::uint32_t identifier = registry.Get<Component::Core::Identifier>(entity).ID;
    if (!m_ReleasedIdentifiers.contains(identifier))
        IdentifierPool::Release(identifier);
}

void Scene::OnNativeScriptDestroy(Registry& registry, EntityId entity)
{
    DestroyNativeScript(registry, entity);
}

void Scene::OnCameraConstruct(Registry&, EntityId entity)
{
    SetCameraAspectRatio(entity, m_ViewportWidth, m_ViewportHeight);
}

// Also runs when only the camera component is removed from an entity that lives on, so
// m_MainCamera does not keep naming an entity without a camera.
void Scene::OnCameraDestroy(Registry&, EntityId entity)
{
    // The whole id: a camera that reuses the slot later is not the main camera.
    if (entity == m_MainCamera)
        m_MainCamera = NullEntity;
}

} // namespace Engine
