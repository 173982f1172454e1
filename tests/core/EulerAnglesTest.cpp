/*
 * Checks that EulerToQuat turns angles in radians into the same quaternion as glm's constructor,
 * to within 1e-6 for each component. The rows with simple angles also carry a result worked out by
 * hand.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "Engine/core/EulerAngles.h"

using Engine::Math::EulerToQuat;

TEST(EulerToQuat, MatchesTheHalfAngleFormulaAndGlm)
{
    struct Row {
        glm::vec3 euler;
        glm::quat expected; // w, x, y, z; NaN where only glm is compared
    };
    const float nan = std::nanf("");
    // A quarter turn has a half angle of 45 degrees, whose sine and cosine are both sqrt(0.5),
    // about 0.7071. A half turn about y gives cos 90 = 0 for w and sin 90 = 1 for y.
    const float h = std::sqrt(0.5f);
    const Row rows[] = {
        {{0, 0, 0}, {1, 0, 0, 0}},
        {{0, glm::pi<float>(), 0}, {0, 0, 1, 0}},
        {{glm::half_pi<float>(), 0, 0}, {h, h, 0, 0}},
        {{0, 0, glm::half_pi<float>()}, {h, 0, 0, h}},
        {{0.3f, -1.2f, 2.5f}, {nan, nan, nan, nan}},
        {{-3.0f, 0.7f, -0.1f}, {nan, nan, nan, nan}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.euler.x << ", " << row.euler.y << ", " << row.euler.z);
        const glm::quat q = EulerToQuat(row.euler);
        const glm::quat g(row.euler); // glm: about x, then y, then z
        EXPECT_NEAR(q.w, g.w, 1e-6f);
        EXPECT_NEAR(q.x, g.x, 1e-6f);
        EXPECT_NEAR(q.y, g.y, 1e-6f);
        EXPECT_NEAR(q.z, g.z, 1e-6f);
        // Looking at w is enough, as the glm-only rows set all four components to NaN.
        if (!std::isnan(row.expected.w)) {
            EXPECT_NEAR(q.w, row.expected.w, 1e-6f);
            EXPECT_NEAR(q.x, row.expected.x, 1e-6f);
            EXPECT_NEAR(q.y, row.expected.y, 1e-6f);
            EXPECT_NEAR(q.z, row.expected.z, 1e-6f);
        }
    }
}
