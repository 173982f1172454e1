/*
 * Converts between Euler angles in radians and quaternions, turning about x first, then y, then z.
 * Both directions compute in double and narrow to float only at the end. QuatToEuler takes x, y,
 * z, w, whereas the glm::quat constructor takes w first, and its formulas hold for unit
 * quaternions.
 */
#include "Engine/core/EulerAngles.h"

#include <cmath>

namespace Engine::Math {

glm::quat EulerToQuat(const glm::vec3& euler)
{
    const double cx = std::cos(double(euler.x) / 2.0), sx = std::sin(double(euler.x) / 2.0);
    const double cy = std::cos(double(euler.y) / 2.0), sy = std::sin(double(euler.y) / 2.0);
    const double cz = std::cos(double(euler.z) / 2.0), sz = std::sin(double(euler.z) / 2.0);

    const double w = cx * cy * cz + sx * sy * sz;
    const double x = sx * cy * cz - cx * sy * sz;
    const double y = cx * sy * cz + sx * cy * sz;
    const double z = cx * cy * sz - sx * sy * cz;
    return glm::quat(static_cast<float>(w), static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
}

glm::vec3 QuatToEuler(float xf, float yf, float zf, float wf)
{
    const double x = xf, y = yf, z = zf, w = wf;
    const double aboutX = std::atan2(2.0 * (x * w + y * z), 1.0 - 2.0 * (x * x + y * y));
    // This is the sine of the y angle. Rounding can push it just past 1, where asin would give
    // NaN, so -1.0000001 becomes -halfPi.
    const double s = 2.0 * (w * y - x * z);
    const double halfPi = static_cast<double>(1.5707964f);
    const double aboutY = std::abs(s) >= 1.0 ? std::copysign(halfPi, s) : std::asin(s);
    const double aboutZ = std::atan2(2.0 * (x * y + z * w), 1.0 - 2.0 * (y * y + z * z));
    return {static_cast<float>(aboutX), static_cast<float>(aboutY), static_cast<float>(aboutZ)};
}

} // namespace Engine::Math
