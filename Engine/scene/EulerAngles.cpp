/*
 * Reads the three angles off terms of the quaternion's rotation matrix, working in double to limit
 * rounding in the products.
 */
#include "Engine/scene/EulerAngles.h"

#include <cmath>

namespace Engine::Math {

glm::vec3 QuatToEuler(float xf, float yf, float zf, float wf)
{
    const double x = xf, y = yf, z = zf, w = wf;
    const double aboutX = std::atan2(2.0 * (x * w + y * z), 1.0 - 2.0 * (x * x + y * y));
    const double s = 2.0 * (w * y - x * z);
    const double halfPi = static_cast<double>(1.5707964f);
    // For (0, 0.7071, 0, 0.7071) s is about 1; a hair above it, asin would give NaN.
    const double aboutY = std::abs(s) >= 1.0 ? std::copysign(halfPi, s) : std::asin(s);
    const double aboutZ = std::atan2(2.0 * (x * y + z * w), 1.0 - 2.0 * (y * y + z * z));
    return {static_cast<float>(aboutX), static_cast<float>(aboutY), static_cast<float>(aboutZ)};
}

} // namespace Engine::Math
