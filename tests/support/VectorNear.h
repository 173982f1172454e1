#pragma once

#include <glm/vec3.hpp>
#include <gtest/gtest.h>

namespace TestSupport {

// Each component of the vector within the tolerance of the expected one; the
// failure names what was compared.
inline void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance, const char* what = "")
{
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

} // namespace TestSupport
