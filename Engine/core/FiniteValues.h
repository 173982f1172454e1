#pragma once

#include <cmath>
#include <cstddef>

#include <glm/gtc/type_ptr.hpp>

namespace Engine::Math {

// True when every component of a glm vector or matrix (glm::vec3, glm::dvec3,
// glm::mat4, ...) is a finite number. Every layer refuses NaN and infinity at
// its edge (a transform for the draw queues, a pose for the physics, a
// position for the sound device), each with this one test.
template <typename VectorOrMatrix>
bool IsFinite(const VectorOrMatrix& value)
{
    using Component = typename VectorOrMatrix::value_type;
    const Component* components = glm::value_ptr(value);
    for (std::size_t i = 0; i < sizeof(VectorOrMatrix) / sizeof(Component); ++i)
        if (!std::isfinite(components[i]))
            return false;
    return true;
}

} // namespace Engine::Math
