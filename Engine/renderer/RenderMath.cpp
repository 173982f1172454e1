/*
 * Keeps degenerate matrices and light directions from spreading non-finite numbers through
 * rendering. The functions hold no state and don't call each other. Each first tests for the case
 * its usual formula can't handle, then falls back to another formula or a fixed value.
 */
#include "Engine/renderer/RenderMath.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>

namespace Engine::RenderMath {

glm::mat3 NormalMatrix(const glm::mat4& transform)
{
    const glm::mat3 upper(transform);
    const float determinant = glm::determinant(upper);
    // The negated test also sends a NaN or infinite determinant to the cofactors. A uniform scale
    // of 0.00001 gives about 1e-15 and goes there too.
    if (std::isfinite(determinant) && std::fabs(determinant) > 1e-12f)
        return glm::transpose(glm::inverse(upper));

    // Cofactors: each column is the cross product of the other two columns,
    // which is the inverse transpose times the determinant without the division.
    glm::mat3 cofactor;
    cofactor[0] = glm::cross(upper[1], upper[2]);
    cofactor[1] = glm::cross(upper[2], upper[0]);
    cofactor[2] = glm::cross(upper[0], upper[1]);
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            if (!std::isfinite(cofactor[column][row]))
                return glm::mat3(1.0f);
    return cofactor;
}

bool TransformGoesFirst(const glm::mat4& a, const glm::mat4& b)
{
    for (int column = 3; column >= 0; --column) {
        for (int row = 0; row < 4; ++row) {
            // With x translations 5 in a and 2 in b the difference is -3, so a goes first.
            const float difference = b[column][row] - a[column][row];
            if (difference < 0.0f)
                return true;
            if (difference > 0.0f)
                return false;
        }
    }
    return false;
}

glm::mat4 LightSpaceMatrix(const glm::vec3& cameraPosition, const glm::vec3& direction)
{
    glm::vec3 d = direction;
    const float length = glm::length(d);
    if (!std::isfinite(length) || length < 1e-6f)
        d = glm::vec3(0.0f, -1.0f, 0.0f);

    // Tested after the fallback above, because that downward light is itself parallel to this up
    // vector.
    glm::vec3 up(0.0f, 1.0f, 0.0f);
    if (glm::length(glm::cross(glm::normalize(d), up)) < 1e-4f)
        up = glm::vec3(0.0f, 0.0f, -1.0f);

    const glm::mat4 view = glm::lookAt(cameraPosition - d, cameraPosition, up);
    const float e = ShadowHalfExtent;
    const glm::mat4 projection = glm::ortho(-e, e, -e, e, -e, e);
    return projection * view;
}

} // namespace Engine::RenderMath
