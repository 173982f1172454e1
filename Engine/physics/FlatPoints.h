#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

namespace Engine::Physics::Internal {

// Why points that span no volume (fewer than four, or all at one point, on
// one line or in one plane) give no convex hull, in words for a log line:
// "its 8 vertices all lie at one point".
std::string FlatPointsInWords(const std::vector<glm::vec3>& points);

} // namespace Engine::Physics::Internal
