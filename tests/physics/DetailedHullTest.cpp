#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <numbers>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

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

} // namespace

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
