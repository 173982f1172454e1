#include <gtest/gtest.h>

#include <algorithm>
#include <cfenv>
#include <chrono>
#include <limits>
#include <cmath>
#include <numbers>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "Engine/physics/ConvexHull.h"
#include "Engine/physics/PhysicsAPI.h"
#include "Engine/physics/PsCookedMesh.h"
#include "Engine/physics/PsMesh.h"
#include "Engine/physics/PsRigidActor.h"
#include "Engine/physics/PsScene.h"
#include "PhysicsFixtures.h"

using namespace Engine;
using namespace Engine::Physics;
using namespace PhysicsTest;

namespace {

// A barrel 0.9 tall whose side bulges from radius 0.3 at the rims to 0.35 at
// mid height: rings x around vertices, every one of them a corner of its hull.
constexpr float HalfHeight = 0.45f, RimRadius = 0.3f, BellyRadius = 0.35f;

float BarrelRadiusAt(float y)
{
    const float t = y / HalfHeight;
    return RimRadius + (BellyRadius - RimRadius) * (1.0f - t * t);
}

std::vector<glm::vec3> BarrelSide(int rings, int around)
{
    std::vector<glm::vec3> points;
    points.reserve(size_t(rings) * size_t(around));
    for (int ring = 0; ring < rings; ++ring) {
        const float y = -HalfHeight + 2.0f * HalfHeight * float(ring) / float(rings - 1);
        const float radius = BarrelRadiusAt(y);
        for (int k = 0; k < around; ++k) {
            const float angle = 2.0f * std::numbers::pi_v<float> * (float(k) + 0.5f * float(ring % 2)) / float(around);
            points.emplace_back(radius * std::cos(angle), y, radius * std::sin(angle));
        }
    }
    return points;
}

// Half a million vertices, as a sculpted prop exported as it is.
constexpr int DetailedRings = 500, DetailedAround = 1000;

std::shared_ptr<PsRigidDynamic> DynamicHull(const std::shared_ptr<PsConvexMesh>& hull, const glm::vec3& position,
                                            const glm::vec3& rotation)
{
    auto actor = PhysicsAPI::CreateRigidDynamic(position, rotation);
    actor->AttachShape(PhysicsAPI::CreateConvexMeshShape(hull, glm::vec3(1.0f)));
    return actor;
}

// A unit box centred on the origin, each face a grid of 20 x 20 points (2,400
// in all, more than the 2,048 directions a sample of the points once took),
// and on its top a square boss of 8 x 8 points: a low step on a broad face.
std::vector<glm::vec3> BoxWithBoss(float height, float width, float x, float z)
{
    constexpr int Grid = 20, BossGrid = 8;
    std::vector<glm::vec3> points;
    for (int face = 0; face < 6; ++face) {
        const int axis = face / 2;
        for (int i = 0; i < Grid; ++i) {
            for (int j = 0; j < Grid; ++j) {
                glm::vec3 p;
                p[axis] = face % 2 ? 0.5f : -0.5f;
                p[(axis + 1) % 3] = -0.5f + float(i) / float(Grid - 1);
                p[(axis + 2) % 3] = -0.5f + float(j) / float(Grid - 1);
                points.push_back(p);
            }
        }
    }
    for (int i = 0; i < BossGrid; ++i) {
        for (int j = 0; j < BossGrid; ++j)
            points.emplace_back(x + width * (float(i) / float(BossGrid - 1) - 0.5f), 0.5f + height,
                                z + width * (float(j) / float(BossGrid - 1) - 0.5f));
    }
    return points;
}

glm::vec3 ClosestOnTriangle(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c)
{
    const glm::vec3 ab = b - a, ac = c - a, ap = p - a;
    const float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
    if (d1 <= 0.0f && d2 <= 0.0f)
        return a;
    const glm::vec3 bp = p - b;
    const float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
    if (d3 >= 0.0f && d4 <= d3)
        return b;
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f)
        return a + ab * (d1 / (d1 - d3));
    const glm::vec3 cp = p - c;
    const float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
    if (d6 >= 0.0f && d5 <= d6)
        return c;
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f)
        return a + ac * (d2 / (d2 - d6));
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0.0f && d4 - d3 >= 0.0f && d5 - d6 >= 0.0f)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    const float scale = 1.0f / (va + vb + vc);
    return a + ab * (vb * scale) + ac * (vc * scale);
}

// How far points lie outside the convex hull of a few corners, found the slow
// sure way: every three corners with all the others on one side make a face.
class HullDistance {
public:
    explicit HullDistance(const std::vector<glm::vec3>& corners, float size)
    {
        const float onPlane = size * 1e-6f;
        for (size_t i = 0; i < corners.size(); ++i) {
            for (size_t j = i + 1; j < corners.size(); ++j) {
                for (size_t k = j + 1; k < corners.size(); ++k) {
                    const glm::vec3 cross = glm::cross(corners[j] - corners[i], corners[k] - corners[i]);
                    if (glm::length(cross) < onPlane * size)
                        continue;
                    const glm::vec3 normal = glm::normalize(cross);
                    float above = 0.0f, below = 0.0f;
                    for (const glm::vec3& other : corners) {
                        const float along = glm::dot(normal, other - corners[i]);
                        above = std::max(above, along);
                        below = std::min(below, along);
                    }
                    if (above > onPlane && below < -onPlane)
                        continue; // corners on both sides: not a face
                    m_Faces.push_back({above > onPlane ? -normal : normal, corners[i], corners[j], corners[k]});
                }
            }
        }
    }

    bool HasFaces() const { return m_Faces.size() >= 4; }

    // How far the point lies beyond the plane of a face, at most.
    float BeyondPlanes(const glm::vec3& p) const
    {
        float beyond = -std::numeric_limits<float>::infinity();
        for (const Face& face : m_Faces)
            beyond = std::max(beyond, glm::dot(face.Normal, p - face.A));
        return beyond;
    }

    // How far the point lies from the hull; 0 inside.
    float Outside(const glm::vec3& p) const
    {
        if (BeyondPlanes(p) <= 0.0f)
            return 0.0f;
        float nearest = std::numeric_limits<float>::infinity();
        for (const Face& face : m_Faces)
            nearest = std::min(nearest, glm::length(p - ClosestOnTriangle(p, face.A, face.B, face.C)));
        return nearest;
    }

private:
    struct Face {
        glm::vec3 Normal, A, B, C;
    };
    std::vector<Face> m_Faces;
};

} // namespace

// A low boss on a broad face fell between the sampled directions: up to 0.9 %
// of the diagonal of these boxes lay outside the hull (Bullet's own hull of
// 255 corners over all the points leaves 0.10 to 0.14 % out). Now no point
// lies more than a thousandth of the diagonal beyond any face of the hull.
TEST(DetailedHull, ALowBossOnABoxFaceStaysInsideTheHull)
{
    const struct {
        float height, width, x, z;
    } bosses[] = {
        {0.010f, 0.1f, 0.0f, 0.0f},  {0.010f, 0.3f, 0.0f, 0.0f},  {0.013f, 0.1f, 0.0f, 0.0f},
        {0.016f, 0.1f, 0.0f, 0.0f},  {0.016f, 0.3f, 0.0f, 0.0f},  {0.019f, 0.1f, 0.0f, 0.0f},
        {0.019f, 0.3f, 0.0f, 0.0f},  {0.015f, 0.2f, 0.2f, -0.15f}, {0.012f, 0.1f, -0.3f, 0.3f},
    };
    for (const auto& boss : bosses) {
        SCOPED_TRACE(testing::Message() << "boss " << boss.height << " high, " << boss.width << " wide at " << boss.x
                                        << ", " << boss.z);
        const std::vector<glm::vec3> points = BoxWithBoss(boss.height, boss.width, boss.x, boss.z);
        ASSERT_GT(points.size(), 2048u);
        const auto hull = PsMesh(points, {}).GetConvexMesh();
        ASSERT_TRUE(hull);
        ASSERT_LE(hull->GetVertexCount(), 255u);

        const float diagonal = glm::length(glm::vec3(1.0f, 1.0f + boss.height, 1.0f));
        const HullDistance distance(hull->GetVertices(), diagonal);
        ASSERT_TRUE(distance.HasFaces());
        float beyondPlanes = 0.0f, outside = 0.0f;
        for (const glm::vec3& p : points) {
            beyondPlanes = std::max(beyondPlanes, distance.BeyondPlanes(p));
            outside = std::max(outside, distance.Outside(p));
        }
        EXPECT_LE(beyondPlanes / diagonal, 0.001f);
        EXPECT_LE(outside / diagonal, 0.0014f) << "farther out than Bullet's own hull leaves points";
    }
}

// Points in one plane, on one line or in one place span no volume: the hull
// says so with no corners, without dividing by a side of their box that is 0
// (the floating-point traps turn such a division into a crash here). A thin
// plate still has its volume.
TEST(DetailedHull, PointsThatSpanNoVolumeGiveNoCornersWithoutADivisionByZero)
{
    const auto grid = [](int count, const auto& place) {
        std::vector<glm::vec3> points;
        for (int i = 0; i < count; ++i) {
            for (int j = 0; j < count; ++j)
                points.push_back(place(float(i) / float(count - 1), float(j) / float(count - 1)));
        }
        return points;
    };
    const auto level = [](float u, float v) { return glm::vec3(u, 0.25f, v); };
    const auto tilted = [](float u, float v) { return glm::vec3(u, 0.3f * u + 0.6f * v, v); };
    std::vector<glm::vec3> line, thinPlate = grid(50, level);
    for (int i = 0; i < 3000; ++i)
        line.emplace_back(0.5f, 0.001f * float(i), 0.0f);
    for (const glm::vec3& p : grid(50, level))
        thinPlate.push_back(p + glm::vec3(0.0f, 0.01f, 0.0f));

    const struct {
        const char* name;
        std::vector<glm::vec3> points;
        size_t corners;
    } rows[] = {
        {"2,500 points level in y", grid(50, level), 0},
        {"2,500 points on a tilted plane", grid(50, tilted), 0},
        {"3,000 points on a line along y", line, 0},
        {"one point 3,000 times", std::vector<glm::vec3>(3000, glm::vec3(1, 2, 3)), 0},
        {"one point 8 times", std::vector<glm::vec3>(8, glm::vec3(1, 2, 3)), 0},
        {"four points in a plane", {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}}, 0},
        {"three points", {{0, 0, 0}, {1, 0, 0}, {0, 1, 1}}, 0},
        {"a plate 0.01 thick", thinPlate, 8},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        feclearexcept(FE_ALL_EXCEPT);
        feenableexcept(FE_DIVBYZERO | FE_INVALID);
        const std::vector<glm::vec3> corners = Internal::ReducedConvexHull(row.points, 255);
        fedisableexcept(FE_DIVBYZERO | FE_INVALID);
        EXPECT_EQ(corners.size(), row.corners);
    }
}

// Cooking was quadratic in the vertex count: 45,300 vertices took 22 s and
// half a million did not finish in ten minutes. It now takes 0.3 s optimised
// and 6 to 8 s in a sanitized Debug build on a machine busy with other builds;
// the bound leaves room for a machine busier still.
TEST(DetailedHull, HalfAMillionVerticesCookQuicklyIntoAHullOf255OnTheBarrel)
{
    PsMesh mesh(BarrelSide(DetailedRings, DetailedAround), {});
    ASSERT_EQ(mesh.GetVertexCount(), 500000u);

    const auto start = std::chrono::steady_clock::now();
    const auto hull = mesh.GetConvexMesh();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_TRUE(hull);
    EXPECT_LT(seconds, 90.0);

    EXPECT_LE(hull->GetVertexCount(), 255u);
    EXPECT_GE(hull->GetVertexCount(), 200u) << "a round body keeps as many corners as it may";
    float lowest = 1.0f, highest = -1.0f, widest = 0.0f;
    for (const glm::vec3& p : hull->GetVertices()) {
        const float radius = std::hypot(p.x, p.z);
        EXPECT_NEAR(radius, BarrelRadiusAt(p.y), 1e-5f) << "a corner off the barrel's side";
        lowest = std::min(lowest, p.y);
        highest = std::max(highest, p.y);
        widest = std::max(widest, radius);
    }
    EXPECT_FLOAT_EQ(lowest, -HalfHeight);
    EXPECT_FLOAT_EQ(highest, HalfHeight);
    EXPECT_NEAR(widest, BellyRadius, 0.002f); // the belly is round: a corner near its widest
}

// Upright it stands on its bottom rim, half its height up; on its side it
// rolls onto a face of the hull, a little inside the belly's radius.
TEST(DetailedHull, ABodyWithTheHullRestsOnTheFloorAsTheBarrelWould)
{
    const auto hull = PsMesh(BarrelSide(DetailedRings, DetailedAround), {}).GetConvexMesh();
    ASSERT_TRUE(hull);

    PsScene scene;
    scene.AddActor(Floor(), Entity{});
    const float halfPi = std::numbers::pi_v<float> / 2.0f;
    auto upright = DynamicHull(hull, glm::vec3(-2, HalfHeight + 0.05f, 0), glm::vec3(0.0f));
    auto lying = DynamicHull(hull, glm::vec3(2, BellyRadius + 0.05f, 0), glm::vec3(0, 0, halfPi));
    scene.AddActor(upright, Entity{});
    scene.AddActor(lying, Entity{});
    RunSteps(scene, 240);

    const PsTransform stands = upright->GetGlobalPose();
    EXPECT_NEAR(stands.Position.y, HalfHeight, 0.01f);
    EXPECT_GT((stands.Rotation * glm::vec3(0, 1, 0)).y, 0.999f) << "it stays upright";

    const PsTransform lies = lying->GetGlobalPose();
    EXPECT_GT(lies.Position.y, BellyRadius * 0.98f);
    EXPECT_LT(lies.Position.y, BellyRadius + 0.01f);
    EXPECT_LT(std::abs((lies.Rotation * glm::vec3(0, 1, 0)).y), 0.05f) << "it stays on its side";
    for (const auto* body : {upright.get(), lying.get()})
        EXPECT_LT(glm::length(body->GetLinearVelocity()), 0.05f);
}

// Small meshes keep every corner of their hull and nothing else, as before.
TEST(DetailedHull, SmallMeshesKeepExactlyTheCornersOfTheirHull)
{
    std::vector<glm::vec3> cube;
    for (int i = 0; i < 8; ++i)
        cube.emplace_back((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);

    // The shipped barrel's shape: a 12-sided prism with the centres of its caps.
    std::vector<glm::vec3> prismRims, prismMesh = {{0, -0.45f, 0}, {0, 0.45f, 0}};
    for (int k = 0; k < 12; ++k) {
        const float angle = 2.0f * std::numbers::pi_v<float> * float(k) / 12.0f;
        for (float y : {-0.45f, 0.45f})
            prismRims.emplace_back(0.35f * std::cos(angle), y, 0.35f * std::sin(angle));
    }
    prismMesh.insert(prismMesh.end(), prismRims.begin(), prismRims.end());

    // A cube drawn twice over, with points inside it and on its faces.
    std::vector<glm::vec3> crowded = cube;
    crowded.insert(crowded.end(), cube.begin(), cube.end());
    for (const glm::vec3& inside : {glm::vec3(0.0f), glm::vec3(0.2f, -0.1f, 0.3f), glm::vec3(0.5f, 0.1f, 0.2f),
                                    glm::vec3(0.0f, 0.5f, 0.0f)})
        crowded.push_back(inside);

    const struct {
        const char* name;
        std::vector<glm::vec3> mesh;
        std::vector<glm::vec3> corners;
    } rows[] = {
        {"cube", cube, cube},
        {"12-sided barrel", prismMesh, prismRims},
        {"crowded cube", crowded, cube},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto hull = PsMesh(row.mesh, {}).GetConvexMesh();
        ASSERT_TRUE(hull);
        ASSERT_EQ(hull->GetVertexCount(), row.corners.size());
        for (const glm::vec3& corner : row.corners) {
            int found = 0;
            for (const glm::vec3& v : hull->GetVertices())
                found += glm::length(v - corner) < 1e-6f ? 1 : 0;
            EXPECT_EQ(found, 1) << corner.x << " " << corner.y << " " << corner.z;
        }
    }
}
