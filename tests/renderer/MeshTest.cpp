/*
 * Checks the way from an OBJ file to the forms a mesh holds: the arrays that were read, the vertex
 * and index buffers on the GPU, and the collision mesh. Helpers read the buffers and the vertex
 * array state back through GL, so the tests compare what was uploaded with the mesh's own arrays
 * or with numbers known from the file. The input is the shipped cube or a text written to a
 * temporary directory. One test calls the loader alone and needs no GL context.
 */
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

#include <glad/gl.h>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "Engine/physics/PsMesh.h"
#include "Engine/renderer/Mesh.h"
#include "Engine/renderer/ObjectLoader.h"
#include "Engine/renderer/opengl/GlMesh.h"
#include "support/GlContext.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using Engine::Mesh;

namespace {

// The size is asked of GL and not worked out from the mesh, so a buffer of the wrong length shows
// up in the number of floats.
std::vector<float> VertexFloats(const Engine::OpenGL::GlMesh& mesh)
{
    const GLuint buffer = mesh.GetVertexBuffer()->GetRendererID();
    GLint size = 0;
    glGetNamedBufferParameteriv(buffer, GL_BUFFER_SIZE, &size);
    std::vector<float> floats(size / sizeof(float));
    glGetNamedBufferSubData(buffer, 0, size, floats.data());
    return floats;
}

std::vector<uint32_t> Indices(const Engine::OpenGL::Submesh& submesh)
{
    const auto& indexBuffer = submesh.GetVertexArray()->GetIndexBuffer();
    std::vector<uint32_t> indices(indexBuffer->GetCount());
    glGetNamedBufferSubData(indexBuffer->GetRendererID(), 0, indices.size() * sizeof(uint32_t), indices.data());
    return indices;
}

// The index list expected when corners are not shared between faces: CountingUp(6, 3) gives 6, 7,
// 8.
std::vector<uint32_t> CountingUp(uint32_t from, uint32_t count)
{
    std::vector<uint32_t> indices(count);
    for (uint32_t i = 0; i < count; ++i)
        indices[i] = from + i;
    return indices;
}

// Attribute locations a vertex array has switched on, and their stride.
std::vector<int> EnabledAttributes(const Engine::OpenGL::Submesh& submesh, int& stride)
{
    std::vector<int> enabled;
    // Eight locations are enough to see the five attributes of the larger layout and to notice an
    // unexpected one after them. The stride is written only for an attribute that is on, so the
    // caller must give it a starting value.
    for (int index = 0; index < 8; ++index) {
        GLint on = 0;
        glGetVertexArrayIndexediv(submesh.GetVertexArray()->GetRendererID(), index, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &on);
        if (on) {
            enabled.push_back(index);
            glGetVertexArrayIndexediv(submesh.GetVertexArray()->GetRendererID(), index, GL_VERTEX_ATTRIB_ARRAY_STRIDE,
                                      &stride);
        }
    }
    return enabled;
}

std::vector<std::string> ElementNames(const Engine::VertexLayout& layout)
{
    std::vector<std::string> names;
    for (const auto& element : layout)
        names.push_back(element.Name);
    return names;
}

using MeshTest = TestSupport::GlContextTest;

// What the cube should look like in one of the two vertex formats. Bytes is the 36 corners times
// the stride: 36 * 32 = 1152 without tangent space, 36 * 56 = 2016 with it.
struct CubeCase {
    bool TangentSpace;
    size_t Bytes;
    int Stride;
    std::vector<int> Attributes;
    std::vector<std::string> Elements;
};

TEST_F(MeshTest, CubeBuffersReadBackFromTheGpu)
{
    // The strides stand for 8 and 14 floats. The names are compared exactly, and the two layouts
    // differ in the normal's: a_Normals in the short one, a_Normal in the long one.
    const CubeCase cases[] = {
        {false, 1152, 32, {0, 1, 2}, {"a_Position", "a_TexCoord", "a_Normals"}},
        {true, 2016, 56, {0, 1, 2, 3, 4}, {"a_Position", "a_TexCoord", "a_Normal", "a_Tangent", "a_Bitangent"}},
    };
    for (const CubeCase& c : cases) {
        SCOPED_TRACE(c.TangentSpace ? "with tangent space" : "without tangent space");
        Mesh mesh("Cube", "assets/objects/cube.obj", c.TangentSpace);
        const auto& gl = *mesh.GetGlMesh();

        EXPECT_EQ(gl.GetName(), "Cube");
        EXPECT_EQ(ElementNames(gl.GetLayout()), c.Elements);
        const std::vector<float> floats = VertexFloats(gl);
        // This has to stop the test on a mismatch, because the loop below indexes the floats on
        // the strength of it.
        ASSERT_EQ(floats.size() * sizeof(float), c.Bytes);
        ASSERT_EQ(gl.GetSubmeshes().size(), 1u);
        EXPECT_EQ(Indices(*gl.GetSubmeshes()[0]), CountingUp(0, 36));
        int stride = 0;
        EXPECT_EQ(EnabledAttributes(*gl.GetSubmeshes()[0], stride), c.Attributes);
        EXPECT_EQ(stride, c.Stride);

        // Every face corner is its own vertex, in face order.
        const size_t perVertex = c.Stride / sizeof(float);
        // Runs on from face to face without a reset, so corner v of face n is vertex 3n + v.
        size_t vertex = 0;
        for (const Engine::MeshFace& face : mesh.GetShapes()[0]) {
            for (int v = 0; v < 3; ++v, ++vertex) {
                // Within a vertex, floats 0 to 2 are the position, 3 and 4 the texture coordinate,
                // 5 to 7 the normal, 8 to 10 the tangent and 11 to 13 the bitangent.
                const float* f = &floats[vertex * perVertex];
                EXPECT_EQ(glm::vec3(f[0], f[1], f[2]), mesh.GetPositions()[face.PositionIndices[v]]);
                EXPECT_EQ(glm::vec2(f[3], f[4]), mesh.GetTexCoords()[face.TexCoordIndices[v]]);
                EXPECT_EQ(glm::vec3(f[5], f[6], f[7]), mesh.GetNormals()[face.NormalIndices[v]]);
                if (c.TangentSpace) {
                    EXPECT_EQ(glm::vec3(f[8], f[9], f[10]), mesh.GetTangents()[face.TangentIndices[v]]);
                    // The tangent's index picks the bitangent too, so the two arrays must stay
                    // parallel.
                    EXPECT_EQ(glm::vec3(f[11], f[12], f[13]), mesh.GetBitangents()[face.TangentIndices[v]]);
                }
            }
        }

        // The collision mesh shares the file's positions between faces.
        const auto& collision = *mesh.GetPsMesh();
        EXPECT_EQ(collision.GetVertices(), mesh.GetPositions());
        EXPECT_EQ(collision.GetVertices().size(), 8u);
        ASSERT_EQ(collision.GetIndices().size(), 36u);
        EXPECT_EQ(collision.GetTriangleCount(), 12u);
        EXPECT_EQ(collision.GetIndices()[0], static_cast<uint32_t>(mesh.GetShapes()[0][0].PositionIndices[0]));
    }
}

// The shipped default mesh: closed, 8 positions, 12 triangles wound
// counter-clockwise seen from outside, each along its corners' normal.
TEST(MeshAsset, DefaultCubeIsClosedAndFacesOutward)
{
    std::vector<glm::vec3> positions, normals;
    std::vector<glm::vec2> texCoords;
    std::vector<Engine::MeshShape> shapes;
    Engine::ObjectLoader::Load("assets/objects/cube.obj", positions, normals, texCoords, shapes);
    ASSERT_EQ(positions.size(), 8u);
    ASSERT_EQ(shapes.size(), 1u);
    ASSERT_EQ(shapes[0].size(), 12u);
    std::map<std::pair<int, int>, int> edges;
    for (const Engine::MeshFace& face : shapes[0]) {
        const glm::vec3 p[3] = {positions[face.PositionIndices[0]], positions[face.PositionIndices[1]],
                                positions[face.PositionIndices[2]]};
        // The cross product points to the side from which the corners run counter-clockwise. Its
        // dot product with the triangle's centre is positive if that side faces away from the
        // origin, which means outward as long as the origin lies inside the cube.
        const glm::vec3 winding = glm::cross(p[1] - p[0], p[2] - p[0]);
        EXPECT_GT(glm::dot(winding, (p[0] + p[1] + p[2]) / 3.0f), 0.0f);
        for (int v = 0; v < 3; ++v) {
            // A negative index would read in front of the array further down, so the test stops
            // here first.
            ASSERT_GE(face.NormalIndices[v], 0);
            ASSERT_GE(face.TexCoordIndices[v], 0);
            EXPECT_GT(glm::dot(winding, normals[face.NormalIndices[v]]), 0.0f);
            // The remainder closes the triangle, giving the edges 0-1, 1-2 and 2-0. A new edge
            // starts from a count of zero.
            ++edges[{face.PositionIndices[v], face.PositionIndices[(v + 1) % 3]}];
        }
    }
    // Closed and consistently wound: each directed edge once, its reverse once.
    for (const auto& [edge, count] : edges) {
        // Two neighbours with the same winding walk their shared edge in opposite directions. A
        // hole leaves an edge without its reverse, and a flipped triangle makes a count of 2.
        EXPECT_EQ(count, 1);
        EXPECT_EQ(edges.count({edge.second, edge.first}), 1u);
    }
}

TEST_F(MeshTest, MissingAttributesGiveZerosInTheSameLayout)
{
    TestSupport::TempDir dir;
    // No texture coordinates or normals at all, then a file where only some
    // corners have them.
    const auto bare = dir.Write("bare.obj", "v 1 2 3\nv 4 5 6\nv 7 8 9\nf 1 2 3\n");
    // The corners are, in turn, complete, position only, and position with a normal but no texture
    // coordinate.
    const auto mixed = dir.Write("mixed.obj", "v 1 2 3\nv 4 5 6\nv 7 8 9\nvt 0.5 0.25\nvn 0 1 0\nf 1/1/1 2 3//1\n");
    for (const auto& path : {bare, mixed}) {
        for (bool tangentSpace : {false, true}) {
            SCOPED_TRACE(path.filename().string() + (tangentSpace ? " with tangents" : ""));
            Mesh mesh("M", path.string(), tangentSpace);
            const std::vector<float> floats = VertexFloats(*mesh.GetGlMesh());
            // Missing attributes do not shrink the vertex, so three corners still give 24 floats,
            // or 42 with tangents.
            const size_t perVertex = tangentSpace ? 14 : 8;
            ASSERT_EQ(floats.size(), 3 * perVertex);
            // In both files the triangle covers no area in texture space. The usual tangent
            // formula divides by that area, so without a guard NaN could reach the buffer.
            for (float f : floats)
                EXPECT_FALSE(std::isnan(f));
            // The second corner has neither a texture coordinate nor a normal.
            const float* second = &floats[perVertex];
            EXPECT_EQ(glm::vec3(second[0], second[1], second[2]), glm::vec3(4, 5, 6));
            // Floats 3 to 7 are the texture coordinate and the normal.
            for (int i = 3; i < 8; ++i)
                EXPECT_EQ(second[i], 0.0f) << i;
        }
    }
}

TEST_F(MeshTest, ShapesBecomeSubmeshesInFileOrder)
{
    TestSupport::TempDir dir;
    const auto path = dir.Write("two.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 0 0 1\n"
                                           "o first\nf 1 2 3\nf 1 3 4\n"
                                           "o lines\nl 1 2\n"
                                           "o second\nf 2 3 4\n");
    Mesh mesh("Two", path.string(), false);
    const auto& submeshes = mesh.GetGlMesh()->GetSubmeshes();
    // The line group makes no submesh, so "second" keeps material 1.
    ASSERT_EQ(submeshes.size(), 2u);
    // The first shape has two triangles and so corners 0 to 5. The second goes on at 6, because
    // both index into one vertex buffer.
    EXPECT_EQ(Indices(*submeshes[0]), CountingUp(0, 6));
    EXPECT_EQ(Indices(*submeshes[1]), CountingUp(6, 3));
    // The collision mesh puts both shapes in one list and uses the file's position numbers,
    // counted from 0: "f 2 3 4" becomes 1, 2, 3.
    EXPECT_EQ(mesh.GetPsMesh()->GetIndices(), (std::vector<uint32_t>{0, 1, 2, 0, 2, 3, 1, 2, 3}));
}

// More corners than a small mesh has (36,000 in two shapes): every corner,
// however the vertex buffer is filled, lands at its own place with its own
// position, texture coordinate and normal.
TEST_F(MeshTest, ADetailedMeshKeepsEveryCornerInPlace)
{
    // Each corner gets a position, texture coordinate and normal of its own, so a single number k
    // describes all three.
    constexpr int Faces = 12000, FirstShapeFaces = 5000, Corners = 3 * Faces;
    // Whole numbers and halves up to 35,999 are exact in a float and need at most six digits, as
    // in 17999.5, so %g loses nothing and positions can be compared with ==. Corner 12345 is at
    // (12345, 6172.5, -12345).
    const auto position = [](int k) { return glm::vec3(float(k), 0.5f * float(k), -float(k)); };
    // Corner 12345 gets (0.345, 0.12). Such decimals are not exact in binary, so the comparison
    // below allows 1e-5.
    const auto texCoord = [](int k) { return glm::vec2(float(k % 1000) / 1000.0f, float(k / 1000) / 100.0f); };
    const auto normal = [](int k) { return glm::vec3(0.0f, k % 2 ? 1.0f : -1.0f, 0.0f); };
    std::string text;
    char line[128];
    for (int k = 0; k < Corners; ++k) {
        const glm::vec3 p = position(k);
        const glm::vec2 uv = texCoord(k);
        std::snprintf(line, sizeof line, "v %g %g %g\nvt %.6f %.6f\nvn 0 %g 0\n", p.x, p.y, p.z, uv.x, uv.y,
                      normal(k).y);
        text += line;
    }
    for (int f = 0; f < Faces; ++f) {
        if (f == 0 || f == FirstShapeFaces)
            text += f == 0 ? "o first\n" : "o second\n";
        // OBJ numbers start at 1, so face f uses 3f + 1 to 3f + 3. Face 5000 opens the second
        // shape with number 15001, which is corner 15000 when counted from 0.
        const int k = 3 * f + 1;
        std::snprintf(line, sizeof line, "f %d/%d/%d %d/%d/%d %d/%d/%d\n", k, k, k, k + 1, k + 1, k + 1, k + 2, k + 2,
                      k + 2);
        text += line;
    }
    TestSupport::TempDir dir;
    const auto path = dir.Write("detailed.obj", text);

    for (bool tangentSpace : {false, true}) {
        SCOPED_TRACE(tangentSpace ? "with tangents" : "without tangents");
        Mesh mesh("Detailed", path.string(), tangentSpace);
        const std::vector<float> floats = VertexFloats(*mesh.GetGlMesh());
        const size_t perVertex = tangentSpace ? 14 : 8;
        ASSERT_EQ(floats.size(), Corners * perVertex);
        int wrong = 0;
        for (int k = 0; k < Corners; ++k) {
            const float* f = &floats[k * perVertex];
            const glm::vec2 uv = texCoord(k);
            const bool same = glm::vec3(f[0], f[1], f[2]) == position(k) && std::abs(f[3] - uv.x) < 1e-5f &&
                              std::abs(f[4] - uv.y) < 1e-5f && glm::vec3(f[5], f[6], f[7]) == normal(k);
            // The count goes up only for a wrong corner, and just the first three are reported, so
            // a broken upload does not print thousands of lines.
            if (!same && wrong++ < 3)
                ADD_FAILURE() << "corner " << k << " holds " << f[0] << " " << f[3] << " " << f[6];
        }
        EXPECT_EQ(wrong, 0);
        const auto& submeshes = mesh.GetGlMesh()->GetSubmeshes();
        ASSERT_EQ(submeshes.size(), 2u);
        EXPECT_EQ(Indices(*submeshes[0]), CountingUp(0, 3 * FirstShapeFaces));
        EXPECT_EQ(Indices(*submeshes[1]), CountingUp(3 * FirstShapeFaces, 3 * (Faces - FirstShapeFaces)));
    }
}

TEST_F(MeshTest, ReloadReadsTheNewFileUnderTheSameName)
{
    TestSupport::TempDir dir;
    const auto triangle = dir.Write("triangle.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    Mesh mesh("Shape", "assets/objects/cube.obj", false);
    // These are copies of the handles and not references into the mesh, so they still lead to the
    // cube's forms after the reload.
    const auto oldGl = mesh.GetGlMesh();
    const auto oldCollision = mesh.GetPsMesh();

    // The getters hand out references, so these assignments change the mesh itself, and Reload
    // then works from the new path and flag.
    mesh.GetPath() = triangle.string();
    mesh.GetTangentSpace() = true;
    mesh.Reload();

    EXPECT_EQ(mesh.GetName(), "Shape");
    // Arrays that were added to instead of replaced would hold 8 + 3 = 11 positions here.
    EXPECT_EQ(mesh.GetPositions().size(), 3u);
    EXPECT_EQ(mesh.GetShapes().size(), 1u);
    EXPECT_EQ(mesh.GetTangents().size(), 3u);
    // Three corners of 14 floats show that the changed tangent flag was used as well.
    EXPECT_EQ(VertexFloats(*mesh.GetGlMesh()).size(), 3u * 14u);
    EXPECT_EQ(mesh.GetPsMesh()->GetVertices().size(), 3u);
    // Whoever still holds the old forms keeps them whole.
    EXPECT_EQ(VertexFloats(*oldGl).size(), 36u * 8u);
    EXPECT_EQ(oldCollision->GetVertices().size(), 8u);
}

TEST_F(MeshTest, AFileThatCannotBeReadGivesAnEmptyMesh)
{
    // The capture must be in place before the mesh is built, because the file is read, and the
    // error logged, during construction.
    TestSupport::LogCapture log;
    Mesh mesh("Nothing", "assets/objects/does-not-exist.obj", true);
    EXPECT_TRUE(mesh.GetPositions().empty());
    // The GL and collision forms must exist even after a failed load, since they are used here
    // without a null check. They are merely empty.
    EXPECT_TRUE(mesh.GetGlMesh()->GetSubmeshes().empty());
    EXPECT_TRUE(mesh.GetPsMesh()->GetIndices().empty());
    EXPECT_EQ(log.Errors().size(), 1u);
}

} // namespace
