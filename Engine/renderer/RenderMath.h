#pragma once

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "Engine/core/FiniteValues.h"

// Matrix helpers that the renderers share and that must never hand NaN to a
// shader or to an ordered draw queue.
namespace Engine::RenderMath {

// True when all sixteen elements are finite numbers.
using Math::IsFinite;

// The matrix that carries normals: the inverse transpose of the upper 3 x 3.
// A singular 3 x 3 (a zero scale) gives its cofactor matrix instead, which
// points the same way where the inverse exists and stays finite where not.
glm::mat3 NormalMatrix(const glm::mat4& transform);

// Strict weak order of two transforms for the draw queues: column 3 first,
// each column from row 0, the larger element first.
bool TransformGoesFirst(const glm::mat4& a, const glm::mat4& b);

// The directional light's view-projection for the shadow pass: an orthographic
// box of HalfExtent around an eye standing at `cameraPosition - direction` and
// looking along the direction. An up vector parallel to the direction (light
// straight down or up) or a zero direction would make the look-at degenerate,
// so another up vector or a downward light is chosen there.
glm::mat4 LightSpaceMatrix(const glm::vec3& cameraPosition, const glm::vec3& direction);

constexpr float ShadowHalfExtent = 50.0f;

} // namespace Engine::RenderMath
