#include <gtest/gtest.h>

#include <cmath>
#include <vector>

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

// Bullet's compressed triangle tree numbers a part's triangles in 21 bits:
// 2,097,152 = 1024 x 1024 x 2, the triangles of a floor of 1024 x 1024 quads.
constexpr uint32_t QuadsAlong = 1024;
constexpr uint32_t TrianglesOfOnePart = 2097152;
constexpr float QuadSide = 0.1f;
constexpr float FloorSide = QuadsAlong * QuadSide;

// A floor at y = 0 from (0, 0) to (FloorSide, FloorSide) in x and z, facing up,
// its quads row after row along z (so the last row holds the last triangles),
// then the extra triangles, 2 wide and 2 deep, one after another beyond its far
// edge in z.
PsMesh ArenaFloor(uint32_t extraTriangles)
{
    std::vector<glm::vec3> vertices;
    vertices.reserve(size_t(QuadsAlong + 1) * (QuadsAlong + 1) + 3 * extraTriangles);
    for (uint32_t row = 0; row <= QuadsAlong; ++row) {
        for (uint32_t column = 0; column <= QuadsAlong; ++column)
            vertices.emplace_back(float(column) * QuadSide, 0.0f, float(row) * QuadSide);
    }
    std::vector<uint32_t> indices;
    indices.reserve(6 * size_t(QuadsAlong) * QuadsAlong + 3 * extraTriangles);
    for (uint32_t row = 0; row < QuadsAlong; ++row) {
        for (uint32_t column = 0; column < QuadsAlong; ++column) {
            const uint32_t a = row * (QuadsAlong + 1) + column, b = a + 1, c = a + QuadsAlong + 1, d = c + 1;
            indices.insert(indices.end(), {a, c, b, b, c, d});
        }
    }
    for (uint32_t extra = 0; extra < extraTriangles; ++extra) {
        const float nearEdge = FloorSide + 2.0f * float(extra);
        const auto first = static_cast<uint32_t>(vertices.size());
        vertices.emplace_back(0.0f, 0.0f, nearEdge);
        vertices.emplace_back(0.0f, 0.0f, nearEdge + 2.0f);
        vertices.emplace_back(2.0f, 0.0f, nearEdge);
        indices.insert(indices.end(), {first, first + 1, first + 2});
    }
    return PsMesh(vertices, indices);
}

struct Drop {
    const char* where;
    glm::vec3 position; // at rest, the crate's centre is half its side above the floor here
};

} // namespace

// A static arena of more triangles than one part of the library's tree can
// number crashed the first steps; split into parts, every triangle of it is
// solid, the first and the last of each part among them.
TEST(LargeTriangleMesh, CratesRestOnEveryPartOfAMeshOverThePerPartLimit)
{
    constexpr float HalfSide = 0.15f;
    const float lastQuad = FloorSide - QuadSide / 2;
    const struct {
        const char* name;
        uint32_t extraTriangles;
        std::vector<Drop> drops;
    } rows[] = {
        {"exactly one part",
         0,
         {{"on triangle 0", {QuadSide / 2, HalfSide + 0.05f, QuadSide / 2}},
          {"on the last triangle, 2,097,151", {lastQuad, HalfSide + 0.05f, lastQuad}}}},
        {"one triangle over: two parts",
         1,
         {{"on the last triangle of the first part", {lastQuad, HalfSide + 0.05f, lastQuad}},
          {"on triangle 2,097,152, the second part's first", {0.5f, HalfSide + 0.05f, FloorSide + 0.5f}}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        PsMesh mesh = ArenaFloor(row.extraTriangles);
        ASSERT_EQ(mesh.GetTriangleCount(), TrianglesOfOnePart + row.extraTriangles);
        const auto cooked = mesh.GetTriangleMesh();
        ASSERT_TRUE(cooked);
        EXPECT_EQ(cooked->GetTriangleCount(), TrianglesOfOnePart + row.extraTriangles);

        PsScene scene;
        auto arena = PhysicsAPI::CreateRigidStatic(glm::vec3(0.0f), glm::vec3(0.0f));
        ASSERT_TRUE(arena->AttachShape(PhysicsAPI::CreateTriangleMeshShape(cooked, glm::vec3(1.0f))));
        scene.AddActor(arena, Entity{});
        std::vector<std::shared_ptr<PsRigidDynamic>> crates;
        for (const Drop& drop : row.drops) {
            crates.push_back(DynamicBox(glm::vec3(HalfSide), drop.position));
            scene.AddActor(crates.back(), Entity{});
        }
        RunSteps(scene, 90);

        for (size_t i = 0; i < crates.size(); ++i) {
            SCOPED_TRACE(row.drops[i].where);
            const glm::vec3 at = crates[i]->GetGlobalPose().Position;
            EXPECT_NEAR(at.y, HalfSide, 0.01f) << "the crate fell through or never came to rest";
            EXPECT_NEAR(at.x, row.drops[i].position.x, 0.01f);
            EXPECT_NEAR(at.z, row.drops[i].position.z, 0.01f);
            EXPECT_LT(glm::length(crates[i]->GetLinearVelocity()), 0.05f);
        }
    }
}
