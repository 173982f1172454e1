// Steers every character controller once per fixed step from the keyboard and
// mouse: walking relative to the head's heading, running, crouching with a
// head-room test before standing up, jumping after a ground test, a simple
// vertical speed that doubles as gravity, and mouse look on the head.
#include <algorithm>
#include <cmath>

#include "Engine/core/events/KeyEvents.h"
#include "Engine/physics/PsCapsuleController.h"
#include "Engine/physics/PsScene.h"
#include "Engine/scene/Components.h"
#include "Engine/scene/Scene.h"
#include "Engine/scene/SceneInput.h"
#include "Engine/scene/Transform.h"

namespace Engine {

using Component::Core::ParentComponent;
using Component::Core::TransformComponent;
using Component::Physics::CharacterControllerComponent;
using Component::Renderer::CameraComponent;

namespace {

constexpr float CrouchSpeedFactor = 0.5f;
constexpr float RunSpeedFactor = 2.0f;
// Jump is a vertical speed in units of 8 per second: +2 right after a jump,
// falling to -2, where it keeps the controller pressed onto the ground.
constexpr float VerticalScale = 8.0f;
constexpr float JumpFloor = -2.0f;
constexpr float JumpStart = 2.0f;
constexpr float MinMoveDistance = 0.001f;
// The float just below pi/2: looking straight up or down would flip the view.
constexpr float PitchLimit = 1.5707962f;
// How far below the capsule the ground may be for a jump.
constexpr float JumpRayMargin = 0.11f;

// Child cameras ride at a height proportional to the capsule's.
void ScaleChildCameras(Registry& registry, EntityId controllerEntity, float factor)
{
    registry.ViewOf<CameraComponent, ParentComponent, TransformComponent>().Each(
        [&](EntityId, CameraComponent&, ParentComponent& parent, TransformComponent& transform) {
            if (parent.Parent == controllerEntity)
                transform.Translation.y *= factor;
        });
}

} // namespace

void Scene::UpdateCharacterControllers(float step)
{
    // Pointers of controllers whose Mouse has been set from the cursor at
    // least once; the others take no look delta on their first update.
    for (auto it = m_ControllersWithMouse.begin(); it != m_ControllersWithMouse.end();)
        it = it->second.expired() ? m_ControllersWithMouse.erase(it) : std::next(it);

    const auto [mouseX, mouseY] = SceneInput::GetMousePosition();
    const glm::vec2 mouse(mouseX, mouseY);

    m_Registry.ViewOf<CharacterControllerComponent, TransformComponent>().Each([&](EntityId entity) {
        auto* controller = m_Registry.TryGet<CharacterControllerComponent>(entity);
        if (!controller->Controller)
            return;
        const Physics::PsCapsuleController* key = controller->Controller.get();
        const bool knowsMouse = m_ControllersWithMouse.count(key) != 0;
        if (!knowsMouse) {
            controller->Mouse = mouse;
            m_ControllersWithMouse[key] = controller->Controller;
        }
        if (controller->Active)
            StepCharacterController(entity, step, mouse);
        // Looked up again: the step may have run handlers that moved the pool.
        if (auto* after = m_Registry.TryGet<CharacterControllerComponent>(entity))
            after->Mouse = mouse;
    });
}

void Scene::StepCharacterController(EntityId entity, float step, const glm::vec2& mouse)
{
    auto& controller = m_Registry.Get<CharacterControllerComponent>(entity);
    const bool hasHead = !IsNull(controller.Head) && m_Registry.Has<TransformComponent>(controller.Head);
    const float yaw = hasHead ? GetWorldTransform(m_Registry, controller.Head).Rotation.y
                              : m_Registry.Get<TransformComponent>(entity).Rotation.y;

    float factor = 1.0f;
    if (SceneInput::IsKeyPressed(Key::LeftControl)) {
        if (!controller.Crouching) {
            Crouch(entity);
            controller.Crouching = true;
        }
        factor = CrouchSpeedFactor;
    } else if (controller.Crouching) {
        controller.Crouching = !TryStandUp(entity);
    }
    controller.Running = SceneInput::IsKeyPressed(Key::LeftShift);
    if (controller.Running)
        factor = RunSpeedFactor;

    float x = 0.0f;
    float z = 0.0f;
    const float amount = factor * controller.TranslationSpeed * step;
    const bool right = SceneInput::IsKeyPressed(Key::D);
    const bool left = SceneInput::IsKeyPressed(Key::A);
    const bool back = SceneInput::IsKeyPressed(Key::S);
    const bool forward = SceneInput::IsKeyPressed(Key::W);
    if (right)
        x += amount;
    if (left)
        x -= amount;
    if (back)
        z += amount;
    if (forward)
        z -= amount;
    controller.Moving = right || left || back || forward;

    const float moveX = x * std::cos(yaw) + z * std::sin(yaw);
    const float moveZ = -x * std::sin(yaw) + z * std::cos(yaw);

    const float dy = controller.Jump * VerticalScale * step;
    controller.Jump = std::max(controller.Jump - VerticalScale * step, JumpFloor);
    controller.Jumping = controller.Jump > JumpFloor;

    controller.Controller->Move({moveX, dy, moveZ}, MinMoveDistance, step);

    // Mouse look: down tilts the view down, right turns right.
    auto* look = hasHead ? m_Registry.TryGet<TransformComponent>(controller.Head)
                         : m_Registry.TryGet<TransformComponent>(entity);
    if (!look)
        return;
    look->Rotation.x -= (mouse.y - controller.Mouse.y) * controller.RotationSpeed;
    look->Rotation.x = std::min(look->Rotation.x, PitchLimit);
    look->Rotation.x = std::max(look->Rotation.x, -PitchLimit);
    look->Rotation.y -= (mouse.x - controller.Mouse.x) * controller.RotationSpeed;
}

void Scene::Crouch(EntityId entity)
{
    auto& controller = m_Registry.Get<CharacterControllerComponent>(entity);
    if (!controller.Controller)
        return;
    controller.Controller->Resize(controller.CrouchingHeight - 2.0f * controller.Radius);
    ScaleChildCameras(m_Registry, entity, controller.CrouchingHeight / controller.StandingHeight);
}

bool Scene::TryStandUp(EntityId entity)
{
    auto& controller = m_Registry.Get<CharacterControllerComponent>(entity);
    if (!controller.Controller || !m_PhysicsScene)
        return false;
    // The room the capsule needs to grow into: from the top of the crouched
    // capsule to the top of the standing one. A capsule of that length (its
    // half-height clamped at zero when the room is shorter than its caps)
    // centred there; our capsules stand upright.
    const glm::dvec3 position = controller.Controller->GetPosition();
    const float halfHeight =
        std::max(0.0f, (controller.StandingHeight - controller.CrouchingHeight - 2.0f * controller.Radius) * 0.5f);
    const glm::vec3 centre(static_cast<float>(position.x),
                           static_cast<float>(position.y) + controller.StandingHeight * 0.5f,
                           static_cast<float>(position.z));
    if (m_PhysicsScene->OverlapCapsule(centre, controller.Radius, halfHeight, controller.Controller.get()))
        return false;
    controller.Controller->Resize(controller.StandingHeight - 2.0f * controller.Radius);
    ScaleChildCameras(m_Registry, entity, controller.StandingHeight / controller.CrouchingHeight);
    return true;
}

bool Scene::TryJump(EntityId entity)
{
    auto* controller = m_Registry.TryGet<CharacterControllerComponent>(entity);
    if (!controller || !controller->Controller || !m_PhysicsScene)
        return false;
    const float height = controller->Crouching ? controller->CrouchingHeight : controller->StandingHeight;
    const float length = height * 0.5f + JumpRayMargin;
    const glm::dvec3 position = controller->Controller->GetPosition();
    const glm::vec3 origin(static_cast<float>(position.x), static_cast<float>(position.y),
                           static_cast<float>(position.z));
    // Anything but the controller's own capsule within the ray is ground.
    const auto hits = m_PhysicsScene->Raycast(origin, {0.0f, -1.0f, 0.0f}, length, controller->Controller.get());
    const bool grounded = std::any_of(hits.begin(), hits.end(), [&](const Physics::PsRaycastHit& hit) {
        return hit.Controller != controller->Controller.get() && hit.Distance <= length;
    });
    if (!grounded)
        return false;
    controller->Jump = JumpStart;
    return true;
}

bool Scene::OnKeyPressed(const KeyPressedEvent& event)
{
    if (event.GetKeyCode() != Key::Space)
        return false;
    m_Registry.ViewOf<CharacterControllerComponent, TransformComponent>().Each([&](EntityId entity) { TryJump(entity); });
    return false;
}

void Scene::EnableCharacterControllers()
{
    m_Registry.ViewOf<CharacterControllerComponent>().Each(
        [](CharacterControllerComponent& controller) { controller.Active = true; });
}

void Scene::DisableCharacterControllers()
{
    m_Registry.ViewOf<CharacterControllerComponent>().Each(
        [](CharacterControllerComponent& controller) { controller.Active = false; });
}

} // namespace Engine
