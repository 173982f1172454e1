#include <map>
#include <utility>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "Engine/renderer/ObjectLoader.h"

// The meshes the skybox draws, as the asset generator wrote them.
namespace {

struct Loaded {
    std::vector<glm::vec3> Positions, Normals;
    std::vector<glm::vec2> TexCoords;
    std::vector<Engine::MeshShape> Shapes;
};

Loaded LoadObj(const char* path)
{
    Loaded mesh;
    Engine::ObjectLoader::Load(path, mesh.Positions, mesh.Normals, mesh.TexCoords, mesh.Shapes);
    return mesh;
}

// Every edge of a closed surface belongs to exactly two triangles, once in
// each direction when the winding is consistent.
void ExpectClosedAndConsistentlyWound(const Loaded& mesh)
{
    std::map<std::pair<int, int>, int> directed;
    for (const auto& face : mesh.Shapes[0])
        for (int i = 0; i < 3; ++i)
            ++directed[{face.PositionIndices[i], face.PositionIndices[(i + 1) % 3]}];
    for (const auto& [edge, count] : directed) {
        EXPECT_EQ(count, 1) << "edge " << edge.first << "-" << edge.second;
        EXPECT_EQ(directed.count({edge.second, edge.first}), 1u) << "open edge " << edge.first << "-" << edge.second;
    }
}

// Counter-clockwise seen from outside: with a closed, consistently wound
// surface, the enclosed volume comes out positive.
void ExpectWoundOutwards(const Loaded& mesh)
{
    float volume = 0.0f;
    for (const auto& face : mesh.Shapes[0]) {
        const glm::vec3 a = mesh.Positions[face.PositionIndices[0]];
        const glm::vec3 b = mesh.Positions[face.PositionIndices[1]];
        const glm::vec3 c = mesh.Positions[face.PositionIndices[2]];
        volume += glm::dot(a, glm::cross(b, c)) / 6.0f;
    }
    EXPECT_GT(volume, 0.0f);
}

} // namespace

TEST(RendererMeshesTest, SkyCubeIsOneClosedShapeWoundOutwards)
{
    const Loaded cube = LoadObj("assets/objects/skybox.obj");
    ASSERT_EQ(cube.Shapes.size(), 1u);
    EXPECT_EQ(cube.Shapes[0].size(), 12u);
    ExpectClosedAndConsistentlyWound(cube);
    ExpectWoundOutwards(cube);
}

TEST(RendererMeshesTest, KnightIsClosedWithOutwardNormalsInItsFirstShape)
{
    const Loaded knight = LoadObj("assets/objects/knight.obj");
    ASSERT_GE(knight.Shapes.size(), 1u);
    ASSERT_GT(knight.Shapes[0].size(), 100u);
    ExpectClosedAndConsistentlyWound(knight);
    ExpectWoundOutwards(knight);
    // The normals agree with the winding, so the reflection faces the viewer.
    for (const auto& face : knight.Shapes[0]) {
        const glm::vec3 a = knight.Positions[face.PositionIndices[0]];
        const glm::vec3 winding = glm::cross(knight.Positions[face.PositionIndices[1]] - a,
                                             knight.Positions[face.PositionIndices[2]] - a);
        for (int i = 0; i < 3; ++i) {
            ASSERT_GE(face.NormalIndices[i], 0);
            const glm::vec3 normal = knight.Normals[face.NormalIndices[i]];
            EXPECT_NEAR(glm::length(normal), 1.0f, 1e-4f);
            EXPECT_GT(glm::dot(normal, winding), 0.0f);
        }
    }
}
