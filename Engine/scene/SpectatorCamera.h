#pragma once

#include <cstdint>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "Engine/renderer/RenderTypes.h"

namespace Engine {

class Event;

// The scene's free orbit camera: it looks at FocalPoint from Distance units
// away. W, A, S, D move the focal point in the horizontal plane, Page Up and
// Page Down straight up and down, a left-button drag turns the view around it,
// and the mouse wheel brings it closer or farther.
struct SpectatorCamera {
    SpectatorCamera();
    // A camera sized to the viewport (a zero size keeps the aspect 1).
    static SpectatorCamera ForViewport(uint32_t width, uint32_t height);

    // Zooms on a mouse-scroll event (and marks it handled); leaves others alone.
    void OnEvent(Event& event);
    // The projection and the world transform, for the renderers.
    RenderCamera GetCamera() const { return {Projection, Transform}; }
    void OnUpdate(float timeStep);
    void SetViewportSize(uint32_t width, uint32_t height);
    void RecalculateProjection();

    float FOV = 0.7853982f;
    float Near = 0.01f;
    float Far = 1000.0f;
    float AspectRatio = 1.0f;
    glm::mat4 Projection{1.0f};
    glm::mat4 Transform{1.0f};
    float MoveSpeed = 7.0f;
    float RotationSensitivity = 0.0005f;
    float ZoomSpeed = 1.0f;
    glm::vec2 LastMousePosition{0.0f, 0.0f};
    float Distance = 10.0f;
    glm::vec3 Rotation{0.0f, 0.0f, 0.0f}; // pitch, yaw, roll
    glm::vec3 FocalPoint{0.0f, 0.0f, 0.0f};

    static constexpr float MinDistance = 1.0f;
    static constexpr float MaxDistance = 25.0f;
    // Turning speeds up with distance so that far views still move briskly.
    static constexpr float SensitivityPerDistance = 0.0004f;
    // The float just below pi/2: looking straight up or down would flip the view.
    static constexpr float PitchLimit = 1.5707962f;
};

} // namespace Engine
