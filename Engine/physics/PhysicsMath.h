#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace Engine::Math {

// The physics pose of an entity's Euler rotation (radians, x then y then z):
// the same rotation glm builds from those angles, computed in double precision
// so that the physics side and the renderer agree to the last float bit.
glm::quat EulerToQuat(const glm::vec3& euler);

} // namespace Engine::Math
