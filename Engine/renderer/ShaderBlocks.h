#pragma once

#include <cstdint>

// Binding points and std140 offsets of the uniform blocks that the engine's
// shader files declare. The renderers write their blocks at these offsets; the
// shader files must declare the same (the renderer tests check both sides).
namespace Engine::ShaderBlocks {

constexpr uint32_t SceneBinding = 0;
constexpr uint32_t ModelBinding = 1;
constexpr uint32_t MaterialBinding = 2;
constexpr uint32_t LightSpaceBinding = 6;

namespace Scene {
constexpr uint32_t Size = 368;
constexpr uint32_t ViewProjection = 0;
constexpr uint32_t CameraPosition = 64;
constexpr uint32_t Time = 76;
constexpr uint32_t PointLightCount = 80;
constexpr uint32_t DirectionalLight = 96;
constexpr uint32_t DirectionalLightColor = 16; // from DirectionalLight
constexpr uint32_t PointLights = 128;
constexpr uint32_t PointLightStride = 48;
constexpr uint32_t MaxPointLights = 5;
// Members of one point light, from its start.
constexpr uint32_t LightPosition = 0;
constexpr uint32_t LightColor = 16;
constexpr uint32_t LightConstant = 28;
constexpr uint32_t LightLinear = 32;
constexpr uint32_t LightQuadratic = 36;
} // namespace Scene

namespace Model {
constexpr uint32_t Size = 128;
constexpr uint32_t Transform = 0;
constexpr uint32_t NormalMatrix = 64; // three columns on a 16-byte stride
} // namespace Model

namespace Material {
constexpr uint32_t Size = 48;
constexpr uint32_t Ambient = 0;
constexpr uint32_t Diffuse = 16;
constexpr uint32_t Specular = 32;
constexpr uint32_t Shininess = 44;
} // namespace Material

namespace LightSpace {
constexpr uint32_t Size = 64;
constexpr uint32_t LightSpaceMatrix = 0;
} // namespace LightSpace

} // namespace Engine::ShaderBlocks
