#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include <glm/geometric.hpp>

#include "Engine/physics/PhysicsAPI.h"
#include "Engine/physics/PsCapsuleController.h"
#include "Engine/physics/PsRigidActor.h"
#include "Engine/physics/PsScene.h"
#include "PhysicsFixtures.h"
#include "support/VectorNear.h"

using namespace Engine;
using namespace Engine::Physics;
using namespace PhysicsTest;

namespace {

enum class Target { Box, Sphere, Capsule, TriangleBox, TurnedBox, TurnedTriangleBox };

const char* Name(Target target)
{
    switch (target) {
    case Target::Box:
        return "box";
    case Target::Sphere:
        return "sphere";
    case Target::Capsule:
        return "capsule";
    case Target::TriangleBox:
        return "triangle-mesh box";
    case Target::TurnedBox:
        return "box turned 30 degrees about y";
    case Target::TurnedTriangleBox:
        return "triangle-mesh box turned 30 degrees about y";
    }
    return "";
}

// One shape centred on the origin, alone in its scene: a convex box 1 on a
// side, a sphere of radius 0.5, the game's controller capsule (radius 0.3,
// cylinder 1.4 tall, so its caps reach y = +-1) and a static box of triangles
// 1 on a side; and the two boxes turned, so that a normal found in the shape's
// own frame must be turned with it.
const glm::vec3 Turn(0.0f, 3.14159265f / 6.0f, 0.0f);

struct OneShape {
    explicit OneShape(Target target)
    {
        switch (target) {
        case Target::Box:
            scene.AddActor(DynamicBox(glm::vec3(0.5f), glm::vec3(0.0f)), Entity{});
            break;
        case Target::Sphere:
            scene.AddActor(DynamicSphere(0.5f, glm::vec3(0.0f)), Entity{});
            break;
        case Target::Capsule:
            controller = scene.CreateController(1.4f, 0.3f, glm::vec3(0.0f));
            break;
        case Target::TriangleBox:
            scene.AddActor(StaticMeshActor(BoxMesh(glm::vec3(0.5f)), glm::vec3(0.0f)), Entity{});
            break;
        case Target::TurnedBox: {
            auto box = PhysicsAPI::CreateRigidDynamic(glm::vec3(0.0f), Turn);
            box->AttachShape(PhysicsAPI::CreateConvexMeshShape(BoxMesh(glm::vec3(0.5f))->GetConvexMesh(), glm::vec3(1.0f)));
            scene.AddActor(box, Entity{});
            break;
        }
        case Target::TurnedTriangleBox:
            scene.AddActor(StaticMeshActor(BoxMesh(glm::vec3(0.5f)), glm::vec3(0.0f), Turn), Entity{});
            break;
        }
    }

    PsScene scene;
    std::shared_ptr<PsCapsuleController> controller;
};

struct RayRow {
    Target target;
    const char* from;
    glm::vec3 origin, direction;
    glm::vec3 normal;
    float distance;
};

const float Diagonal = 1.0f / std::sqrt(2.0f);

// Hulls are rounded by a margin of 0.004 beyond their corners: a ray meets a
// box's face that much early.
constexpr float HullMargin = 0.004f;

// How near a hit comes to the true one. The physics library finds where a ray
// meets a convex shape by converging on it, to within a few thousandths; a
// capsule and triangles are met by exact formulas.
float Tolerance(Target target)
{
    const bool convex = target == Target::Box || target == Target::Sphere || target == Target::TurnedBox;
    return convex ? 5e-3f : 1e-4f;
}

// The ray meets the row's shape once, with the row's unit normal, at the row's
// distance along it.
void ExpectOneHit(const RayRow& row)
{
    SCOPED_TRACE(testing::Message() << Name(row.target) << " from " << row.from);
    OneShape shape(row.target);
    const auto hits = shape.scene.Raycast(row.origin, row.direction, 10.0f);
    ASSERT_EQ(hits.size(), 1u);
    const float tolerance = Tolerance(row.target);
    TestSupport::ExpectNear(hits[0].Normal, row.normal, tolerance, "normal");
    EXPECT_NEAR(glm::length(hits[0].Normal), 1.0f, 1e-5f);
    EXPECT_NEAR(hits[0].Distance, row.distance, tolerance);
    TestSupport::ExpectNear(hits[0].Position, row.origin + row.direction * row.distance, 2.0f * tolerance,
                            "position");
}

} // namespace

// The hit normal is the outward normal of the face or the surface the ray
// meets, whichever side it comes from, for every kind of shape a ray can hit.
TEST(RayNormal, EveryShapeGivesTheOutwardNormalOfTheSideTheRayMeets)
{
    std::vector<RayRow> rows;
    const struct {
        const char* from;
        glm::vec3 direction; // the ray comes from that side, towards the centre
    } sides[] = {
        {"+x", {-1, 0, 0}}, {"-x", {1, 0, 0}}, {"+y", {0, -1, 0}},
        {"-y", {0, 1, 0}},  {"+z", {0, 0, -1}}, {"-z", {0, 0, 1}},
    };
    for (const auto& side : sides) {
        const glm::vec3 outward = -side.direction;
        const glm::vec3 origin = outward * 3.0f;
        rows.push_back({Target::Box, side.from, origin, side.direction, outward, 2.5f - HullMargin});
        rows.push_back({Target::Sphere, side.from, origin, side.direction, outward, 2.5f});
        rows.push_back({Target::TriangleBox, side.from, origin, side.direction, outward, 2.5f});
        // The capsule's side is 0.3 from its axis, its caps reach 1 up and down.
        rows.push_back({Target::Capsule, side.from, origin, side.direction, outward, outward.y != 0.0f ? 2.0f : 2.7f});
    }
    // Slanted rays. Into the boxes' +x face at (0.5, 0.25, 0), coming down.
    const glm::vec3 down = glm::normalize(glm::vec3(-1.0f, -0.5f, 0.0f));
    const float toFace = 2.5f * std::sqrt(1.25f);
    rows.push_back({Target::Box, "above +x, slanted", {3, 1.5f, 0}, down, {1, 0, 0}, toFace - HullMargin * std::sqrt(1.25f)});
    rows.push_back({Target::TriangleBox, "above +x, slanted", {3, 1.5f, 0}, down, {1, 0, 0}, toFace});
    // Towards the sphere's centre from (2, 2, 0): it meets the sphere half way up its side.
    rows.push_back({Target::Sphere, "+x+y, slanted", {2, 2, 0}, glm::normalize(glm::vec3(-1, -1, 0)),
                    {Diagonal, Diagonal, 0}, 2.0f * std::sqrt(2.0f) - 0.5f});
    // Straight along -x but 0.3 up: the sphere's surface there leans up, (0.8, 0.6, 0).
    rows.push_back({Target::Sphere, "+x, 0.3 up", {3, 0.3f, 0}, {-1, 0, 0}, {0.8f, 0.6f, 0}, 2.6f});
    // Towards the centre of the capsule's top cap (0, 0.7, 0) from 45 degrees up.
    rows.push_back({Target::Capsule, "+x+y onto the cap, slanted", {2, 2.7f, 0}, glm::normalize(glm::vec3(-1, -1, 0)),
                    {Diagonal, Diagonal, 0}, 2.0f * std::sqrt(2.0f) - 0.3f});
    // Along -x into a box turned 30 degrees about y: it meets the face that
    // was +x, which now faces (cos 30, 0, -sin 30), at x = 0.5 / cos 30.
    const glm::vec3 turnedFace(std::sqrt(3.0f) / 2.0f, 0.0f, -0.5f);
    rows.push_back({Target::TurnedTriangleBox, "+x", {3, 0, 0}, {-1, 0, 0}, turnedFace, 3.0f - 1.0f / std::sqrt(3.0f)});
    rows.push_back({Target::TurnedBox, "+x", {3, 0, 0}, {-1, 0, 0}, turnedFace,
                    3.0f - (0.5f + HullMargin) * 2.0f / std::sqrt(3.0f)});
    // Rising from below into the turned face that was +z, now (sin 30, 0, cos 30):
    // it lies 0.5 along that normal, so the ray goes (3 - 0.25 / cos 30) along -z.
    rows.push_back({Target::TurnedTriangleBox, "+z, rising", {0.5f, -1.0f, 3.0f}, glm::normalize(glm::vec3(0, 0.25f, -1)),
                    {0.5f, 0, std::sqrt(3.0f) / 2.0f}, std::sqrt(1.0625f) * (3.0f - 0.5f / std::sqrt(3.0f))});
    // Rising gently into the cylinder: it meets the side at (0.3, 0.54, 0).
    rows.push_back({Target::Capsule, "+x onto the side, slanted", {3, 0, 0}, glm::normalize(glm::vec3(-1, 0.2f, 0)),
                    {1, 0, 0}, 2.7f * std::sqrt(1.04f)});
    // Along -z, 0.2 off the axis in x: the side leans that way, (2/3, 0, sqrt(5)/3).
    rows.push_back({Target::Capsule, "+z, 0.2 off the axis", {0.2f, 0, 3}, {0, 0, -1},
                    {2.0f / 3.0f, 0, std::sqrt(5.0f) / 3.0f}, 3.0f - std::sqrt(0.05f)});

    for (const RayRow& row : rows)
        ExpectOneHit(row);
}

// A ray that starts inside a capsule hits it at once, with the normal against
// the ray; one inside a box of triangles meets the far face from within, and
// its normal faces back along the ray (meshes have two sides).
TEST(RayNormal, ARayFromInsideFacesBackAlongItself)
{
    const glm::vec3 slanted = glm::normalize(glm::vec3(1, 1, 1));
    const glm::vec3 rising = glm::normalize(glm::vec3(1, 0.5f, 0));
    const RayRow rows[] = {
        {Target::Capsule, "its centre along +x", {0, 0, 0}, {1, 0, 0}, {-1, 0, 0}, 0.0f},
        {Target::Capsule, "its top cap, slanted", {0, 0.8f, 0.1f}, slanted, -slanted, 0.0f},
        {Target::TriangleBox, "its centre along +x", {0, 0, 0}, {1, 0, 0}, {-1, 0, 0}, 0.5f},
        {Target::TriangleBox, "its centre along -y", {0, 0, 0}, {0, -1, 0}, {0, 1, 0}, 0.5f},
        {Target::TriangleBox, "below its centre, slanted", {0.25f, -0.25f, 0}, rising, {-1, 0, 0},
         0.25f * std::sqrt(1.25f)},
    };
    for (const RayRow& row : rows)
        ExpectOneHit(row);
}

// A lone square of triangles met from its back has the normal of its back:
// meshes are two-sided. The same when its shape is scaled, which the physics
// library meets through a scaled copy of the mesh.
TEST(RayNormal, ATriangleMeshMetFromBehindFacesTheRay)
{
    const struct {
        const char* what;
        glm::vec3 scale;
        glm::vec3 origin, direction;
        glm::vec3 normal;
    } rows[] = {
        {"from above, its front", {1, 1, 1}, {0.1f, 2, 0.2f}, {0, -1, 0}, {0, 1, 0}},
        {"from below, its back", {1, 1, 1}, {0.1f, -2, 0.2f}, {0, 1, 0}, {0, -1, 0}},
        {"scaled, from above", {2, 3, 0.5f}, {0.1f, 2, 0.2f}, {0, -1, 0}, {0, 1, 0}},
        {"scaled, from below, slanted", {2, 3, 0.5f}, {1, -2, 0.2f}, glm::normalize(glm::vec3(-0.5f, 1, 0)),
         {0, -1, 0}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        PsScene scene;
        scene.AddActor(StaticMeshActor(QuadMesh(1.0f), glm::vec3(0.0f), glm::vec3(0.0f), row.scale), Entity{});
        const auto hits = scene.Raycast(row.origin, row.direction, 10.0f);
        ASSERT_EQ(hits.size(), 1u);
        TestSupport::ExpectNear(hits[0].Normal, row.normal, 1e-5f, "normal");
        EXPECT_NEAR(hits[0].Position.y, 0.0f, 1e-5f);
    }
}
