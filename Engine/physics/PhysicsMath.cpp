/*
 * Turns Euler angles into a quaternion from half-angle sines and cosines, narrowing to float only
 * at the end.
 */
#include "Engine/physics/PhysicsMath.h"

#include <cmath>

namespace Engine::Math {

glm::quat EulerToQuat(const glm::vec3& euler)
{
    const double cx = std::cos(double(euler.x) / 2.0), sx = std::sin(double(euler.x) / 2.0);
    const double cy = std::cos(double(euler.y) / 2.0), sy = std::sin(double(euler.y) / 2.0);
    const double cz = std::cos(double(euler.z) / 2.0), sz = std::sin(double(euler.z) / 2.0);

    // For (pi/2, 0, 0), cx and sx are about 0.7071, giving w = x = 0.7071 and y = z = 0.
    const double w = cx * cy * cz + sx * sy * sz;
    const double x = sx * cy * cz - cx * sy * sz;
    const double y = cx * sy * cz + sx * cy * sz;
    const double z = cx * cy * sz - sx * sy * cz;
    return glm::quat(static_cast<float>(w), static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
}

} // namespace Engine::Math
