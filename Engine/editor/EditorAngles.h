#pragma once

#include <glm/vec3.hpp>

// The editor shows angles in degrees and the components store radians; both
// directions use these single-precision factors, so a value shown and stored
// back unchanged comes out as it went in, to float rounding.
namespace EditorUI {

inline constexpr float RadiansToDegrees = 57.29578f;
inline constexpr float DegreesToRadians = 0.017453292f;

inline float ToDegrees(float radians) { return radians * RadiansToDegrees; }
inline float ToRadians(float degrees) { return degrees * DegreesToRadians; }
inline glm::vec3 ToDegrees(const glm::vec3& radians) { return radians * RadiansToDegrees; }
inline glm::vec3 ToRadians(const glm::vec3& degrees) { return degrees * DegreesToRadians; }

} // namespace EditorUI
