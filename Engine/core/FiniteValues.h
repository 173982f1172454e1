#pragma once

#include <cmath>
#include <cstddef>

#include <glm/gtc/type_ptr.hpp>

namespace Engine::Math {

// True when every component of a float vector or matrix (glm::vec3,
// glm::mat4, ...) is a finite number. Every layer refuses NaN and infinity at
// its edge (a transform for the draw queues, a pose for the physics, a
// position for the sound device), each with this one test.
template <typename FloatVectorOrMatrix>
bool IsFinite(const FloatVectorOrMatrix& value)
{
    const float* components = glm::value_ptr(value);
    for (std::size_t i = 0; i < sizeof(FloatVectorOrMatrix) / sizeof(float); ++i)
        if (!std::isfinite(components[i]))
            return false;
    return true;
}

} // namespace Engine::Math
