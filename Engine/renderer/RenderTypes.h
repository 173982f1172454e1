#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace Engine {

// What a renderer needs of a camera: the view is the inverse of the transform,
// the camera's position its translation column.
struct RenderCamera {
    glm::mat4 Projection{1.0f};
    glm::mat4 Transform{1.0f};
};

// The one directional light as the scene hands it to the 3-D renderer: the
// direction it shines in and its colour.
struct DirectionalLightData {
    glm::vec3 Direction{0.0f, -1.0f, -0.5f};
    glm::vec3 Color{0.8f, 0.8f, 0.8f};
};

// One point light as the scene hands it to the 3-D renderer.
struct PointLightData {
    glm::vec3 Position{0.0f};
    glm::vec3 Color{1.0f};
    float Constant = 1.0f;
    float Linear = 0.0f;
    float Quadratic = 0.0f;
};

} // namespace Engine
