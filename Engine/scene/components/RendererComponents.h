#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "Engine/renderer/RenderTypes.h"

namespace Engine {
class ParticleSystem;
}

namespace Engine::Component::Renderer {

struct CameraComponent {
    glm::mat4 Projection{1.0f};
    float AspectRatio = 1.0f;  // viewport width / height
    float FOV = 0.7853982f;    // vertical, radians (pi / 4)
    float Near = 0.01f;
    float Far = 1000.0f;

    // Right-handed perspective with OpenGL's -1..1 clip depth from the four
    // fields above.
    void RecalculateProjection();

    // A lens a projection can be built from: a field of view strictly between
    // 0 and pi, and 0 < nearPlane < farPlane.
    static bool IsBuildableFieldOfView(float fov) { return fov > 0.0f && fov < 3.1415926f; }
    static bool IsBuildableDepthRange(float nearPlane, float farPlane)
    {
        return nearPlane > 0.0f && nearPlane < farPlane;
    }
    static bool IsBuildable(float fov, float nearPlane, float farPlane)
    {
        return IsBuildableFieldOfView(fov) && IsBuildableDepthRange(nearPlane, farPlane);
    }
};

// A name the mesh library does not hold draws its default mesh.
struct MeshComponent {
    std::string Mesh;

    MeshComponent() = default;
    explicit MeshComponent(std::string mesh) : Mesh(std::move(mesh)) {}
};

// One material name per submesh, in submesh order; submeshes beyond the list
// get the default material.
struct MaterialComponent {
    std::vector<std::string> Materials;

    MaterialComponent() = default;
    explicit MaterialComponent(std::string material) : Materials{std::move(material)} {}
};

// The entity's mesh is also drawn into the shadow map.
struct ShadowComponent {};

struct DirectionalLightComponent {
    glm::vec3 Direction{0.0f, -1.0f, -0.5f};
    glm::vec3 Color{0.8f, 0.8f, 0.8f};

    // What the 3-D renderer takes of it; the renderer knows no components.
    operator DirectionalLightData() const { return {Direction, Color}; }
};

struct PointLightComponent {
    glm::vec3 Color{0.8f, 0.8f, 0.8f};
    float Constant = 1.0f;
    float Linear = 0.4f;
    float Quadratic = 0.1f;

    PointLightComponent() = default;
    PointLightComponent(const glm::vec3& color, float constant, float linear, float quadratic)
        : Color(color), Constant(constant), Linear(linear), Quadratic(quadratic)
    {
    }
};

// System is owned: made by the scene's construct handler, deleted by its
// destroy handler; a copy of the component never shares it.
struct ParticleSystemComponent {
    ParticleSystem* System = nullptr;
    std::int32_t Type = 0; // 0 fire, 1 magic ball
    float EmitPower = 0.001f;
    float Cooling = 0.05f;
    float ParticleSize = 0.01f;
    glm::vec4 ColorStart{1.0f, 1.0f, 0.0f, 1.0f};
    glm::vec4 ColorEnd{1.0f, 0.0f, 0.0f, 0.0f};
};

} // namespace Engine::Component::Renderer
