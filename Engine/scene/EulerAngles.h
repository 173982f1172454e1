#pragma once

#include <glm/glm.hpp>

namespace Engine::Math {

// Euler angles in radians (about x, then y, then z, as transforms compose them)
// of the unit quaternion (x, y, z, w). The angle about y is clamped to +-pi/2
// where rounding pushes the sine past 1.
glm::vec3 QuatToEuler(float x, float y, float z, float w);

} // namespace Engine::Math
