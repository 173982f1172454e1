#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include <glm/vec2.hpp>

#include "Engine/core/events/Event.h"
#include "Engine/scene/Entity.h"
#include "Engine/scene/EntityId.h"
#include "Engine/scene/Registry.h"
#include "Engine/scene/SpectatorCamera.h"
#include "Engine/scene/components/RendererComponents.h"

namespace Engine {

class Skybox;

class KeyPressedEvent;

namespace Physics {
class PsCapsuleController;
class PsScene;
}

// Where a scene takes its viewport size and sends its collision events. The
// application's is its window's size and Application::OnEvent; tests build
// their own and need no window.
struct SceneContext {
    std::uint32_t ViewportWidth = 1280;
    std::uint32_t ViewportHeight = 720;
    EventCallback EventSink;

    // The running application's window and event bus (the defaults above and no
    // sink when there is no application).
    static SceneContext FromApplication();
};

// The game world: a registry whose component lifecycle handlers make, register
// and release the outside objects the engine components own (sounds, physics
// objects, particle systems, scripts), with the scene's main camera, skybox and
// viewport.
class Scene {
public:
    Scene();
    explicit Scene(const SceneContext& context);
    // Destroys every entity (last index first) so every handler releases what
    // its component owns while the physics scene still exists.
    ~Scene();

    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Registry& GetRegistry() { return m_Registry; }
    const Registry& GetRegistry() const { return m_Registry; }
    Entity GetEntity(EntityId entity) { return {entity, &m_Registry}; }
    // Engine::CreateEntity in this scene's registry.
    Entity CreateEntity(const std::string& name = std::string());

    EntityId GetMainCamera() const { return m_MainCamera; }
    void SetMainCamera(EntityId camera) { m_MainCamera = camera; }

    const std::shared_ptr<Skybox>& GetSkybox() const { return m_Skybox; }
    void SetSkybox(std::shared_ptr<Skybox> skybox) { m_Skybox = std::move(skybox); }

    std::uint32_t GetViewportWidth() const { return m_ViewportWidth; }
    std::uint32_t GetViewportHeight() const { return m_ViewportHeight; }
    void SetViewportSize(std::uint32_t width, std::uint32_t height);

    // The camera's aspect ratio becomes width / height and its projection is
    // recomputed; a zero size (a minimised window) leaves it as it was.
    void SetCameraAspectRatio(EntityId camera, std::uint32_t width, std::uint32_t height);

    const EventCallback& GetEventCallback() const { return m_EventCallback; }
    Physics::PsScene& GetPhysicsScene() { return *m_PhysicsScene; }

    // While a file is read to take this scene's place, the scene's identifiers
    // are free, so that the file's entities keep the identifiers written in it
    // (most often the file was saved from this very scene). Released, they are
    // no longer the scene's to free when it ends. ReclaimIdentifiers takes them
    // back when the scene stays after all; an entity whose identifier was taken
    // in the meantime gets a fresh one.
    void ReleaseIdentifiers();
    void ReclaimIdentifiers();

    float GetAccumulator() const { return m_Accumulator; }
    void SetAccumulator(float seconds) { m_Accumulator = seconds; }
    bool IsSpectating() const { return m_Spectating; }
    void SetSpectating(bool spectating) { m_Spectating = spectating; }
    SpectatorCamera& GetSpectatorCamera() { return m_SpectatorCamera; }

    // The length of one physics and script step, 1/60 s as a float.
    static constexpr float FixedStep = 1.0f / 60.0f;

    // Once per frame with the frame's step: at most one fixed step (kinematic
    // movement, scripts, character controllers, simulation, pose sync), then
    // the spectator camera, sound and particles.
    void OnUpdate(float timeStep);
    // Draws the frame through the spectator camera, the main camera or the
    // first camera, into the renderer's HDR framebuffer and then the window.
    void OnRender();
    // Called inside OnRender right before post-processing; the frame
    // benchmark times the phases with it.
    void SetBeforePostProcess(std::function<void()> callback) { m_BeforePostProcess = std::move(callback); }
    // Spectator zoom, viewport resize, the jump key and collisions; then every
    // enabled script sees the event.
    void OnEvent(Event& event);
    // Every camera's aspect ratio follows the viewport.
    void OnViewportResize(std::uint32_t width, std::uint32_t height);

    // Set or clear Active of every character controller (the menu uses them).
    void EnableCharacterControllers();
    void DisableCharacterControllers();

private:
    void UpdateKinematicMovement(float step);
    void UpdateNativeScripts(float step);
    void UpdateCharacterControllers(float step);
    void StepCharacterController(EntityId entity, float step, const glm::vec2& mouse);
    void SyncPhysicsTransforms();
    void UpdateAudio();
    void UpdateParticleSystems(float timeStep);
    bool OnKeyPressed(const KeyPressedEvent& event);
    bool TryJump(EntityId entity);
    void Crouch(EntityId entity);
    bool TryStandUp(EntityId entity);
    void RecordCollision(Entity side, Entity other);
    RenderCamera GetPrimaryCamera();
    RenderCamera GetCamera(EntityId entity);
    Component::Renderer::DirectionalLightComponent GetDirectionalLight();
    std::vector<PointLightData> GetPointLights();
    void RenderMeshes();
    void RenderParticleSystems(const glm::mat4& viewProjection, const glm::vec3& cameraPosition);

    void ConnectSignals();

    void OnIdentifierDestroy(Registry& registry, EntityId entity);
    void OnNativeScriptDestroy(Registry& registry, EntityId entity);
    void OnCameraConstruct(Registry& registry, EntityId entity);
    void OnCameraDestroy(Registry& registry, EntityId entity);
    void OnParticleSystemConstruct(Registry& registry, EntityId entity);
    void OnParticleSystemDestroy(Registry& registry, EntityId entity);
    void OnSound2DConstruct(Registry& registry, EntityId entity);
    void OnSound2DUpdate(Registry& registry, EntityId entity);
    void OnSound2DDestroy(Registry& registry, EntityId entity);
    void OnSound3DConstruct(Registry& registry, EntityId entity);
    void OnSound3DUpdate(Registry& registry, EntityId entity);
    void OnSound3DDestroy(Registry& registry, EntityId entity);
    void OnPhysicsMaterialConstruct(Registry& registry, EntityId entity);
    void OnPhysicsMaterialUpdate(Registry& registry, EntityId entity);
    void OnPhysicsMaterialDestroy(Registry& registry, EntityId entity);
    void OnStaticColliderConstruct(Registry& registry, EntityId entity);
    void OnStaticColliderUpdate(Registry& registry, EntityId entity);
    void OnStaticColliderDestroy(Registry& registry, EntityId entity);
    void OnDynamicConvexConstruct(Registry& registry, EntityId entity);
    void OnDynamicConvexUpdate(Registry& registry, EntityId entity);
    void OnDynamicConvexDestroy(Registry& registry, EntityId entity);
    void OnCharacterControllerConstruct(Registry& registry, EntityId entity);
    void OnCharacterControllerUpdate(Registry& registry, EntityId entity);
    void OnCharacterControllerDestroy(Registry& registry, EntityId entity);
    void OnRigidConstruct(Registry& registry, EntityId entity);
    void OnRigidDestroy(Registry& registry, EntityId entity);
    void OnRigidDynamicConstruct(Registry& registry, EntityId entity);
    void OnRigidDynamicDestroy(Registry& registry, EntityId entity);

    // The registry comes first: handles of this scene point at it, and it must
    // outlive nothing the members below it hold.
    Registry m_Registry;
    EntityId m_MainCamera = NullEntity;
    std::shared_ptr<Skybox> m_Skybox;
    std::unique_ptr<Physics::PsScene> m_PhysicsScene;
    std::uint32_t m_ViewportWidth = 0;
    std::uint32_t m_ViewportHeight = 0;
    float m_Accumulator = 0.0f;
    bool m_Spectating = false;
    EventCallback m_EventCallback;
    std::function<void()> m_BeforePostProcess;
    std::unordered_set<std::uint32_t> m_ReleasedIdentifiers;
    SpectatorCamera m_SpectatorCamera = SpectatorCamera::ForViewport(m_ViewportWidth, m_ViewportHeight);
    // Controllers whose stored cursor position has been taken from the cursor;
    // a new one takes no mouse-look delta on its first update.
    std::map<const Physics::PsCapsuleController*, std::weak_ptr<Physics::PsCapsuleController>> m_ControllersWithMouse;
};

} // namespace Engine
