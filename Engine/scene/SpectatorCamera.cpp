/*
 * Turns polled keys, mouse position and scroll events into the two matrices GetCamera hands out.
 * OnEvent changes only Distance, so a zoom shows in Transform after the next OnUpdate. Projection
 * is separate: it is rebuilt on construction and on a viewport change, so code that edits FOV,
 * Near or Far must call RecalculateProjection itself.
 */
#include "Engine/scene/SpectatorCamera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "Engine/core/events/MouseEvents.h"
#include "Engine/scene/SceneInput.h"

namespace Engine {

SpectatorCamera::SpectatorCamera()
{
    RecalculateProjection();
}

SpectatorCamera SpectatorCamera::ForViewport(uint32_t width, uint32_t height)
{
    SpectatorCamera camera;
    camera.SetViewportSize(width, height);
    return camera;
}

void SpectatorCamera::OnEvent(Event& event)
{
    if (event.GetEventType() != EventType::MouseScrolled)
        return;
    const auto& scroll = static_cast<const MouseScrolledEvent&>(event);
    // A positive scroll offset moves closer: from 10, an offset of 3 at ZoomSpeed 1 gives 7, then
    // the result is clamped to 1..25.
    Distance -= ZoomSpeed * scroll.GetYOffset();
    if (Distance < MinDistance)
        Distance = MinDistance;
    if (Distance > MaxDistance)
        Distance = MaxDistance;
    event.Handled = true;
}

void SpectatorCamera::OnUpdate(float timeStep)
{
    const auto [mouseX, mouseY] = SceneInput::GetMousePosition();

    glm::vec3 move(0.0f);
    const float amount = timeStep * MoveSpeed;
    if (SceneInput::IsKeyPressed(Key::D))
        move.x += amount;
    if (SceneInput::IsKeyPressed(Key::A))
        move.x -= amount;
    if (SceneInput::IsKeyPressed(Key::S))
        move.z += amount;
    if (SceneInput::IsKeyPressed(Key::W))
        move.z -= amount;
    if (SceneInput::IsKeyPressed(Key::PageUp))
        move.y += amount;
    if (SceneInput::IsKeyPressed(Key::PageDown))
        move.y -= amount;

    // Only the yaw steers the movement, so W stays level whatever the pitch.
    const float yaw = Rotation.y;
    // Turns the step about the y axis: at yaw 0, W moves along -z, and at yaw pi/2 along -x.
    FocalPoint += glm::vec3(move.x * std::cos(yaw) + move.z * std::sin(yaw), move.y,
                            -move.x * std::sin(yaw) + move.z * std::cos(yaw));

    if (SceneInput::IsMouseButtonPressed(MouseButton::Left)) {
        // At distance 10 this is 10 * 0.0004 + 0.0005 = 0.0045 radians per unit of mouse travel.
        const float sensitivity = Distance * SensitivityPerDistance + RotationSensitivity;
        Rotation.x -= (mouseY - LastMousePosition.y) * sensitivity;
        Rotation.x = std::min(Rotation.x, PitchLimit);
        Rotation.x = std::max(Rotation.x, -PitchLimit);
        Rotation.y -= (mouseX - LastMousePosition.x) * sensitivity;
    }

    // Read from right to left: back off by Distance along local z, turn, then move to the focal
    // point.
    Transform = glm::translate(glm::mat4(1.0f), FocalPoint) * glm::mat4_cast(glm::quat(Rotation)) *
                glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 0.0f, Distance));

    // Stored with the button up too, so a new drag starts without a jump.
    LastMousePosition = {mouseX, mouseY};
}

void SpectatorCamera::SetViewportSize(uint32_t width, uint32_t height)
{
    // A minimised window reports 0; keep the last shape rather than divide by it.
    if (width == 0 || height == 0)
        return;
    AspectRatio = static_cast<float>(width) / static_cast<float>(height);
    RecalculateProjection();
}

void SpectatorCamera::RecalculateProjection()
{
    Projection = glm::perspective(FOV, AspectRatio, Near, Far);
}

} // namespace Engine
