#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

// The conversions between an entity's Euler rotation and the quaternions of
// the physics poses, both ways in one place so that they stay each other's
// inverse.
namespace Engine::Math {

// The physics pose of an entity's Euler rotation (radians, x then y then z):
// the same rotation glm builds from those angles, computed in double precision
// so that the physics side and the renderer agree to the last float bit.
glm::quat EulerToQuat(const glm::vec3& euler);

// Euler angles in radians (about x, then y, then z, as transforms compose them)
// of the unit quaternion (x, y, z, w). The angle about y is clamped to +-pi/2
// where rounding pushes the sine past 1.
glm::vec3 QuatToEuler(float x, float y, float z, float w);

} // namespace Engine::Math
