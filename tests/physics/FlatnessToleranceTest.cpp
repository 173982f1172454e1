#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Engine/physics/ConvexHull.h"
#include "Engine/physics/PsCookedMesh.h"
#include "Engine/physics/PsMesh.h"
#include "support/LogCapture.h"

using namespace Engine::Physics;

namespace {

// Points within a hundred-thousandth of the diagonal of their box from one
// line or plane span no volume. Each set below lies just inside or just
// outside that bound; the slanted and the square ones lie between the bound
// taken from the diagonal and the one the longest side of the box would give,
// so a change of measure shows too.
struct FlatnessRow {
    const char* what;
    std::vector<glm::vec3> points;
    // What the cooking warns, or "" when it cooks a hull.
    std::string warning;
    // Corners of the hull; 0 when the points span no volume.
    size_t corners;
};

// A unit square in z = 0 with its centre raised by `rise`: a box diagonal of
// sqrt(2), so the points are flat below a rise of 1.414e-5.
std::vector<glm::vec3> RaisedSquare(float rise)
{
    return {{0.5f, 0.5f, rise}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
}

// Points along x from 0 to 1, with one point lifted off the line in y and one
// in z by `off`: a box diagonal of about 1, so they are on a line below an
// offset of 1e-5.
std::vector<glm::vec3> NeedleOff(float off)
{
    return {{0.5f, off, 0}, {0.5f, 0, off}, {0, 0, 0}, {0.25f, 0, 0}, {0.75f, 0, 0}, {1, 0, 0}};
}

// The same along the box diagonal of a unit cube, so the line runs along no
// axis and its length is sqrt(3).
std::vector<glm::vec3> SlantedLine(float off)
{
    std::vector<glm::vec3> points;
    for (float t : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f})
        points.emplace_back(t, t, t);
    // Off the diagonal, square to it.
    points.emplace_back(0.5f + off, 0.5f - off, 0.5f);
    return points;
}

// The cooking refuses the points with the row's words, or cooks them into a
// hull of the row's corners; the hull alone agrees.
void ExpectJudged(const FlatnessRow& row)
{
    SCOPED_TRACE(row.what);
    TestSupport::LogCapture log;
    const auto cooked = PsMesh(row.points, {}).GetConvexMesh();
    if (row.warning.empty()) {
        ASSERT_TRUE(cooked) << log.Text();
        EXPECT_EQ(cooked->GetVertexCount(), row.corners);
        EXPECT_TRUE(log.Warnings().empty()) << log.Text();
    } else {
        EXPECT_FALSE(cooked);
        ASSERT_EQ(log.Warnings().size(), 1u) << log.Text();
        EXPECT_NE(log.Warnings()[0].find("cannot cook a convex mesh: " + row.warning), std::string::npos)
            << log.Warnings()[0];
    }
    EXPECT_EQ(Internal::ReducedConvexHull(row.points, 255).size(), row.corners);
}

} // namespace

// Whether points span a volume is judged once, alike for the cooking's refusal,
// its message and the hull's first corners: a point set just flat is refused
// with the reason that it is, and one just not flat cooks into its hull.
TEST(FlatnessTolerance, TheRefusalItsWordsAndTheHullAgreeAtTheBound)
{
    const std::vector<glm::vec3> onePoint(8, glm::vec3(1, 2, 3));
    std::vector<glm::vec3> nextToOnePoint = onePoint;
    nextToOnePoint.back().x = std::nextafter(1.0f, 2.0f);

    const FlatnessRow rows[] = {
        {"one point 8 times", onePoint, "its 8 vertices all lie at one point", 0},
        {"one point and another a float step away", nextToOnePoint, "its 8 vertices all lie on one line", 0},

        {"3 points 0.8e-5 off a line", {{0, 0, 0}, {1, 0, 0}, {0.5f, 0.8e-5f, 0}}, "its 3 vertices all lie on one line",
         0},
        {"3 points 1.25e-5 off a line", {{0, 0, 0}, {1, 0, 0}, {0.5f, 1.25e-5f, 0}},
         "it has only 3 vertices, and a volume needs at least 4", 0},

        {"a needle 0.8e-5 thick", NeedleOff(0.8e-5f), "its 6 vertices all lie on one line", 0},
        {"a needle 1.25e-5 thick", NeedleOff(1.25e-5f), "", 4},
        {"a slanted line with a point 1.4e-5 off it", SlantedLine(1.4e-5f / std::sqrt(2.0f)),
         "its 6 vertices all lie on one line", 0},
        {"a slanted line with a point 2.2e-5 off it", SlantedLine(2.2e-5f / std::sqrt(2.0f)),
         "its 6 vertices all lie in one plane", 0},

        {"a square with its centre 1.2e-5 up", RaisedSquare(1.2e-5f), "its 5 vertices all lie in one plane", 0},
        {"a square with its centre 1.7e-5 up", RaisedSquare(1.7e-5f), "", 5},
        {"a square with its centre 1.7e-5 down", RaisedSquare(-1.7e-5f), "", 5},
    };
    for (const FlatnessRow& row : rows)
        ExpectJudged(row);
}
