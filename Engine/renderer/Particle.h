#pragma once

#include <cstddef>

#include <glm/vec3.hpp>

namespace Engine {

// One record of a particle system's feedback buffers. The update shaders read
// and write exactly this layout (their varyings "Type", "Position",
// "Velocity", "Power", interleaved).
struct Particle {
    float Type = 0.0f; // 0 marks the launcher
    glm::vec3 Position{0.0f};
    glm::vec3 Velocity{0.0f};
    float Power = 0.0f;
};

static_assert(sizeof(Particle) == 32);
static_assert(offsetof(Particle, Type) == 0);
static_assert(offsetof(Particle, Position) == 4);
static_assert(offsetof(Particle, Velocity) == 16);
static_assert(offsetof(Particle, Power) == 28);

} // namespace Engine
