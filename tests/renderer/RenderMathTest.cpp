/*
 * Pins down the matrix helpers with plain numbers and no GL context. Expected values come from
 * hand-worked vectors or from the same matrix built directly with glm. Much of the weight is on
 * degenerate input: collapsed scales, vertical or zero light directions, NaN and infinity must
 * give a finite result or be reported as not finite.
 */
#include <cmath>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "Engine/renderer/RenderMath.h"

using namespace Engine::RenderMath;

namespace {

bool AllFinite(const glm::mat3& m)
{
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            if (!std::isfinite(m[c][r]))
                return false;
    return true;
}

// The tolerance is absolute, which suits the components compared here, as they are no larger than
// about 1.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

} // namespace

TEST(RenderMathTest, NormalMatrixIsInverseTransposeAndFiniteForSingularTransforms)
{
    const glm::mat4 rotation = glm::rotate(glm::mat4(1.0f), 0.7f, glm::vec3(0.0f, 1.0f, 0.0f));
    // A rotation is its own inverse transpose, so normals must turn exactly as directions do.
    ExpectNear(NormalMatrix(rotation) * glm::vec3(1, 0, 0), glm::mat3(rotation) * glm::vec3(1, 0, 0));
    // The inverse transpose of a pure scale holds the reciprocals: (2, 4, 1) turns (1, 1, 1) into
    // (0.5, 0.25, 1).
    ExpectNear(NormalMatrix(glm::scale(glm::mat4(1.0f), glm::vec3(2.0f, 4.0f, 1.0f))) * glm::vec3(1, 1, 1),
               {0.5f, 0.25f, 1.0f});

    struct Case {
        glm::vec3 scale;
        glm::vec3 normal;   // object-space normal
        glm::vec3 expected; // direction it must keep, after normalising
    };
    // A zero scale makes the determinant zero, so a plain inverse would divide by zero and spread
    // infinities or NaN.
    const Case cases[] = {
        {{0.0f, 1.0f, 1.0f}, {1, 0, 0}, {1, 0, 0}}, // flattened along x: faces along x keep facing x
        {{1.0f, 0.0f, 2.0f}, {0, 1, 0}, {0, 1, 0}},
        {{0.0f, 0.0f, 0.0f}, {0, 0, 1}, {0, 0, 0}}, // fully collapsed: zero, never NaN
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale.x << " " << c.scale.y << " " << c.scale.z);
        // The translation must not show in the result, since normals are directions.
        const glm::mat4 transform = glm::translate(glm::mat4(1.0f), {3, 4, 5}) * glm::scale(glm::mat4(1.0f), c.scale);
        const glm::mat3 normalMatrix = NormalMatrix(transform);
        ASSERT_TRUE(AllFinite(normalMatrix));
        glm::vec3 n = normalMatrix * c.normal;
        // Normalising a zero vector would divide by its zero length and yield NaN, so the
        // collapsed case is compared as it is.
        if (glm::length(n) > 0.0f)
            n = glm::normalize(n);
        ExpectNear(n, c.expected);
    }
}

TEST(RenderMathTest, IsFiniteRejectsNaNAndInfinity)
{
    glm::mat4 m(1.0f);
    EXPECT_TRUE(IsFinite(m));
    m[3][0] = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(IsFinite(m));
    // Resetting the translation entry leaves the infinity as the sole bad value, so the second
    // rejection can't be owed to the NaN.
    m[3][0] = 0.0f;
    m[1][2] = std::numeric_limits<float>::infinity();
    EXPECT_FALSE(IsFinite(m));
}

TEST(RenderMathTest, TransformOrderPutsLargerTranslationFirstAndEqualAsEquivalent)
{
    const glm::mat4 left = glm::translate(glm::mat4(1.0f), {1, 0, 0});
    const glm::mat4 right = glm::translate(glm::mat4(1.0f), {2, 0, 0});
    EXPECT_TRUE(TransformGoesFirst(right, left));
    EXPECT_FALSE(TransformGoesFirst(left, right));
    // An element must not go before itself: sorting needs a strict ordering, and a true here would
    // break it.
    EXPECT_FALSE(TransformGoesFirst(left, left));
    // Translation decides before the rest of the matrix.
    const glm::mat4 scaledLeft = glm::scale(left, glm::vec3(9.0f));
    EXPECT_TRUE(TransformGoesFirst(right, scaledLeft));
}

TEST(RenderMathTest, LightSpaceMatrixLooksFromAgainstTheLight)
{
    const glm::vec3 camera(10, 2, 0);
    const glm::vec3 direction(0, -1, -0.5f);
    // The eye is the camera minus the direction: (10, 2, 0) - (0, -1, -0.5) = (10, 3, 0.5). It
    // looks back at the camera, so the view runs along the light.
    const glm::mat4 expected = glm::ortho(-50.0f, 50.0f, -50.0f, 50.0f, -50.0f, 50.0f) *
                               glm::lookAt(glm::vec3(10, 3, 0.5f), camera, glm::vec3(0, 1, 0));
    const glm::mat4 actual = LightSpaceMatrix(camera, direction);
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            EXPECT_NEAR(actual[c][r], expected[c][r], 1e-6f);
    // Checks the scale of the expected matrix: its first row has length 2 / (50 - -50) = 0.02, as
    // the view rotation leaves lengths alone.
    EXPECT_NEAR(expected[0][0] * expected[0][0] + expected[1][0] * expected[1][0] + expected[2][0] * expected[2][0],
                0.02f * 0.02f, 1e-8f);
}

TEST(RenderMathTest, LightSpaceMatrixStaysFiniteForVerticalAndZeroDirections)
{
    const glm::vec3 camera(1, 2, 3);
    // Vertical directions are parallel to the usual up vector (0, 1, 0), where a look-at cross
    // product vanishes. A zero direction puts the eye on its target.
    for (const glm::vec3 direction : {glm::vec3(0, -1, 0), glm::vec3(0, 3, 0), glm::vec3(0)}) {
        SCOPED_TRACE(testing::Message() << "direction y " << direction.y);
        const glm::mat4 m = LightSpaceMatrix(camera, direction);
        ASSERT_TRUE(IsFinite(m));
        // The camera stays at the centre of the shadow map.
        const glm::vec4 centre = m * glm::vec4(camera, 1.0f);
        EXPECT_NEAR(centre.x, 0.0f, 1e-5f);
        EXPECT_NEAR(centre.y, 0.0f, 1e-5f);
    }
}
