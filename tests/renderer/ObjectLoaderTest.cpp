#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/renderer/ObjectLoader.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using Engine::MeshShape;
using Engine::ObjectLoader;

namespace {

struct Loaded {
    std::vector<glm::vec3> Positions, Normals;
    std::vector<glm::vec2> TexCoords;
    std::vector<MeshShape> Shapes;
};

Loaded LoadText(const TestSupport::TempDir& dir, const std::string& text)
{
    Loaded out;
    ObjectLoader::Load(dir.Write("mesh.obj", text).string(), out.Positions, out.Normals, out.TexCoords, out.Shapes);
    return out;
}

// One face as "position/texcoord/normal" triples, -1 for none.
std::vector<std::vector<int>> Face(const Engine::MeshFace& face)
{
    std::vector<std::vector<int>> corners;
    for (size_t v = 0; v < face.VertexCount; ++v)
        corners.push_back({face.PositionIndices[v], face.TexCoordIndices[v], face.NormalIndices[v]});
    return corners;
}

const char* Triangle = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";

struct ObjCase {
    const char* Name;
    std::string Text;
    size_t Positions, TexCoords, Normals;
    std::vector<size_t> FacesPerShape;
    // Corners of the first face of the first shape, when there is one.
    std::vector<std::vector<int>> FirstFace;
    const char* Warning; // part of the warning expected, or none
};

void PrintTo(const ObjCase& c, std::ostream* os) { *os << c.Name; }

class ObjectLoaderTable : public ::testing::TestWithParam<ObjCase> {};

TEST_P(ObjectLoaderTable, ShapesFacesAndIndices)
{
    const ObjCase& c = GetParam();
    TestSupport::TempDir dir;
    TestSupport::LogCapture log;
    const Loaded mesh = LoadText(dir, c.Text);

    EXPECT_EQ(mesh.Positions.size(), c.Positions);
    EXPECT_EQ(mesh.TexCoords.size(), c.TexCoords);
    EXPECT_EQ(mesh.Normals.size(), c.Normals);
    ASSERT_EQ(mesh.Shapes.size(), c.FacesPerShape.size());
    for (size_t s = 0; s < mesh.Shapes.size(); ++s) {
        EXPECT_EQ(mesh.Shapes[s].size(), c.FacesPerShape[s]) << "shape " << s;
        for (const Engine::MeshFace& face : mesh.Shapes[s]) {
            EXPECT_EQ(face.VertexCount, 3);
            EXPECT_TRUE(face.TangentIndices.empty());
        }
    }
    if (!c.FirstFace.empty()) {
        EXPECT_EQ(Face(mesh.Shapes[0][0]), c.FirstFace);
    }
    if (c.Warning) {
        EXPECT_EQ(log.Count(c.Warning), 1) << c.Warning;
        EXPECT_TRUE(log.Errors().empty());
    } else {
        EXPECT_TRUE(log.Warnings().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, ObjectLoaderTable,
    ::testing::Values(
        ObjCase{"TwoObjects",
                "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 0 0 1\no first\nf 1 2 3\no second\nf 1 3 4\nf 2 3 4\n",
                4, 0, 0, {1, 2}, {{0, -1, -1}, {1, -1, -1}, {2, -1, -1}}, nullptr},
        ObjCase{"QuadBecomesTwoTriangles", "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nf 1 2 3 4\n",
                4, 0, 0, {2}, {}, nullptr},
        ObjCase{"PositionAndNormal", std::string(Triangle) + "vn 0 0 1\nf 1//1 2//1 3//1\n",
                3, 0, 1, {1}, {{0, -1, 0}, {1, -1, 0}, {2, -1, 0}}, nullptr},
        ObjCase{"PositionAndTexCoord", std::string(Triangle) + "vt 0 0\nvt 1 0 0.5\nf 1/1 2/2 3/1\n",
                3, 2, 0, {1}, {{0, 0, -1}, {1, 1, -1}, {2, 0, -1}}, nullptr},
        ObjCase{"PositionOutOfRangeDropsFace", std::string(Triangle) + "f 1 2 3\nf 1 2 9\n",
                3, 0, 0, {1}, {}, "dropped 1 face(s)"},
        ObjCase{"NormalOutOfRangeDropsFace", std::string(Triangle) + "vn 0 0 1\nf 1//1 2//1 3//1\nf 1//1 2//4 3//1\n",
                3, 0, 1, {1}, {}, "dropped 1 face(s)"},
        ObjCase{"TexCoordOutOfRangeDropsFace", std::string(Triangle) + "vt 0 0\nf 1/1 2/1 3/1\nf 1/1 2/3 3/1\n",
                3, 1, 0, {1}, {}, "dropped 1 face(s)"},
        ObjCase{"RelativeIndexBeforeFirstVertexDropsFace", std::string(Triangle) + "f -1 -2 -3\nf -1 -2 -7\n",
                3, 0, 0, {1}, {{2, -1, -1}, {1, -1, -1}, {0, -1, -1}}, "dropped 1 face(s)"},
        ObjCase{"ShapeOfOnlyBadFacesIsLeftOut", std::string(Triangle) + "o bad\nf 1 2 7\no good\nf 1 2 3\n",
                3, 0, 0, {1}, {}, "shape \"bad\""},
        ObjCase{"LineOnlyGroupGivesNoShape", std::string(Triangle) + "o a\nf 1 2 3\no lines\nl 1 2\no b\nf 3 2 1\n",
                3, 0, 0, {1, 1}, {}, nullptr}),
    [](const ::testing::TestParamInfo<ObjCase>& info) { return std::string(info.param.Name); });

// A missing file, and one whose parse stops after a finished shape (a zero
// index): the reader's error is logged and nothing is added.
TEST(ObjectLoader, AFileThatFailsToParseLogsTheReaderErrorAndAddsNothing)
{
    TestSupport::TempDir dir;
    const std::string paths[] = {
        (dir.Path() / "absent.obj").string(),
        dir.Write("broken.obj", std::string(Triangle) + "o done\nf 1 2 3\no broken\nf 0 1 2\n").string(),
    };
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        TestSupport::LogCapture log;
        Loaded mesh;
        ObjectLoader::Load(path, mesh.Positions, mesh.Normals, mesh.TexCoords, mesh.Shapes);

        EXPECT_TRUE(mesh.Positions.empty());
        EXPECT_TRUE(mesh.Shapes.empty());
        ASSERT_EQ(log.Warnings().size(), 1u) << log.Text();
        EXPECT_EQ(log.Errors()[0].rfind("TinyObjReader: ", 0), 0u) << log.Errors()[0];
    }
}

TEST(ObjectLoader, AppendsToListsThatAlreadyHoldData)
{
    TestSupport::TempDir dir;
    Loaded mesh;
    mesh.Positions.assign(2, glm::vec3(9.0f));
    mesh.Normals.assign(1, glm::vec3(9.0f));
    const std::string path = dir.Write("mesh.obj", std::string(Triangle) + "vn 0 0 1\nf 1//1 2//1 3//1\n").string();
    ObjectLoader::Load(path, mesh.Positions, mesh.Normals, mesh.TexCoords, mesh.Shapes);

    ASSERT_EQ(mesh.Positions.size(), 5u);
    ASSERT_EQ(mesh.Shapes.size(), 1u);
    // Indices point at the file's own data, not at what was there before.
    EXPECT_EQ(Face(mesh.Shapes[0][0]), (std::vector<std::vector<int>>{{2, -1, 1}, {3, -1, 1}, {4, -1, 1}}));
    EXPECT_EQ(mesh.Positions[3], glm::vec3(1, 0, 0));
}

// A UTF-8 byte-order mark, which some editors write at the start of a file,
// is no part of the first line: before the fix the first vertex was lost and
// every index pointed one vertex on.
const std::string ByteOrderMark = "\xEF\xBB\xBF";

TEST(ObjectLoader, AByteOrderMarkIsNoPartOfTheFirstLine)
{
    struct Case {
        const char* what;
        std::string text;
        std::vector<glm::vec3> positions;
        std::vector<std::vector<std::vector<int>>> faces;
        const char* warning; // part of the one warning, or none
    };
    const std::vector<glm::vec3> three = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
    const Case cases[] = {
        {"before the first vertex", ByteOrderMark + "v 1 2 3\nv 4 5 6\nv 7 8 9\nv 0 0 1\nf 1 2 4\n",
         {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {0, 0, 1}}, {{{0, -1, -1}, {1, -1, -1}, {3, -1, -1}}}, nullptr},
        {"alone", ByteOrderMark, {}, {}, "holds no face to draw"},
        {"before a comment", ByteOrderMark + "# exported\nv 1 2 3\nv 4 5 6\nv 7 8 9\nf 1 2 3\n", three,
         {{{0, -1, -1}, {1, -1, -1}, {2, -1, -1}}}, nullptr},
        {"on a file of one line", ByteOrderMark + "v 1 2 3", {{1, 2, 3}}, {}, "holds no face to draw"},
        {"before lines that end in CR LF", ByteOrderMark + "v 1 2 3\r\nv 4 5 6\r\nv 7 8 9\r\nf 3 2 1\r\n", three,
         {{{2, -1, -1}, {1, -1, -1}, {0, -1, -1}}}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestSupport::TempDir dir;
        TestSupport::LogCapture log;
        const Loaded mesh = LoadText(dir, c.text);

        EXPECT_EQ(mesh.Positions, c.positions);
        std::vector<std::vector<std::vector<int>>> faces;
        for (const MeshShape& shape : mesh.Shapes)
            for (const Engine::MeshFace& face : shape)
                faces.push_back(Face(face));
        EXPECT_EQ(faces, c.faces);
        if (c.warning) {
            ASSERT_EQ(log.Warnings().size(), 1u) << log.Text();
            EXPECT_NE(log.Warnings()[0].find(c.warning), std::string::npos) << log.Text();
        } else {
            EXPECT_TRUE(log.Warnings().empty()) << log.Text();
        }
    }
}

// The same for the MTL file an OBJ names: its first material is found. The
// reader warns of a material the OBJ uses and its MTL files lack.
TEST(ObjectLoader, AByteOrderMarkIsNoPartOfTheMaterialFilesFirstLine)
{
    struct Case {
        const char* what;
        std::string mtl;
        bool found;
    };
    const Case cases[] = {
        {"on a file of one line", ByteOrderMark + "newmtl Wood", true},
        {"before the first material", ByteOrderMark + "newmtl Wood\nKd 0.5 0.4 0.3\nnewmtl Stone\nKd 0.5 0.5 0.5\n",
         true},
        {"before a comment", ByteOrderMark + "# exported\nnewmtl Wood\nKd 0.5 0.4 0.3\n", true},
        {"alone", ByteOrderMark, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestSupport::TempDir dir;
        dir.Write("wood.mtl", c.mtl);
        TestSupport::LogCapture log;
        const Loaded mesh = LoadText(dir, "mtllib wood.mtl\nusemtl Wood\n" + std::string(Triangle) + "f 1 2 3\n");

        ASSERT_EQ(mesh.Shapes.size(), 1u);
        EXPECT_EQ(mesh.Positions.size(), 3u);
        if (c.found) {
            EXPECT_TRUE(log.Warnings().empty()) << log.Text();
        } else {
            EXPECT_EQ(log.Count("material [ 'Wood' ] not found"), 1) << log.Text();
        }
    }
}

// Tangent space ----------------------------------------------------------------

struct TangentCase {
    const char* Name;
    glm::vec3 P[3];
    glm::vec2 UV[3];
    glm::vec3 Normal;
    glm::vec3 Tangent, Bitangent;
};

void PrintTo(const TangentCase& c, std::ostream* os) { *os << c.Name; }

class TangentTable : public ::testing::TestWithParam<TangentCase> {};

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, const char* what)
{
    for (int i = 0; i < 3; ++i) {
        ASSERT_FALSE(std::isnan(actual[i])) << what;
        EXPECT_NEAR(actual[i], expected[i], 1e-5f) << what << " component " << i;
    }
}

// Through a real file: one triangle whose three corners share the normal.
TEST_P(TangentTable, PerCornerTangentAndBitangent)
{
    const TangentCase& c = GetParam();
    std::string text;
    for (const glm::vec3& p : c.P)
        text += "v " + std::to_string(p.x) + " " + std::to_string(p.y) + " " + std::to_string(p.z) + "\n";
    for (const glm::vec2& uv : c.UV)
        text += "vt " + std::to_string(uv.x) + " " + std::to_string(uv.y) + "\n";
    text += "vn " + std::to_string(c.Normal.x) + " " + std::to_string(c.Normal.y) + " " + std::to_string(c.Normal.z) + "\n";
    text += "f 1/1/1 2/2/1 3/3/1\n";

    TestSupport::TempDir dir;
    Loaded mesh;
    std::vector<glm::vec3> tangents, bitangents;
    ObjectLoader::LoadWithTangents(dir.Write("t.obj", text).string(), mesh.Positions, mesh.Normals, mesh.TexCoords,
                                   tangents, bitangents, mesh.Shapes);

    ASSERT_EQ(tangents.size(), 3u);
    ASSERT_EQ(bitangents.size(), 3u);
    EXPECT_EQ(mesh.Shapes.at(0).at(0).TangentIndices, (Engine::FaceIndices{0, 1, 2}));
    for (int v = 0; v < 3; ++v) {
        ExpectNear(tangents[v], c.Tangent, "tangent");
        ExpectNear(bitangents[v], c.Bitangent, "bitangent");
    }
}

// (0.64, 0, 0.36) normalised: the componentwise result for T = (1, 0, 1) and
// n = (0.6, 0, 0.8); Gram-Schmidt would give (0.8, 0, -0.6).
const glm::vec3 Componentwise = glm::vec3(0.64f, 0.0f, 0.36f) / std::sqrt(0.64f * 0.64f + 0.36f * 0.36f);

INSTANTIATE_TEST_SUITE_P(
    Triangles, TangentTable,
    ::testing::Values(
        // Equal texture coordinates: fallback basis, T = E2 and B = -E1.
        TangentCase{"EqualTexCoordsUseTheEdges", {{0, 0, 0}, {1, 0, 0}, {0, 2, 0}}, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}},
                    {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},
        // A normal of (0, 0, 1) zeroes z and keeps x and y before normalising.
        TangentCase{"NormalAlongZDropsZ", {{0, 0, 0}, {1, 0, 1}, {0, 1, 0}}, {{0, 0}, {1, 0}, {0, 1}},
                    {0, 0, 1}, {1, 0, 0}, {0, -1, 0}},
        TangentCase{"ComponentwiseNotGramSchmidt", {{0, 0, 0}, {1, 0, 1}, {0, 1, 0}}, {{0, 0}, {1, 0}, {0, 1}},
                    {0.6f, 0, 0.8f}, Componentwise, {0, -1, 0}},
        // Texture mirrored in s: the determinant changes sign and the tangent
        // turns round, the bitangent stays.
        TangentCase{"MirroredTexture", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{1, 0}, {0, 0}, {1, 1}},
                    {0, 0, 1}, {-1, 0, 0}, {0, -1, 0}},
        TangentCase{"DegenerateTriangleGivesZeroNotNaN", {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}, {{0, 0}, {1, 0}, {0, 1}},
                    {0, 0, 1}, {0, 0, 0}, {0, 0, 0}}),
    [](const ::testing::TestParamInfo<TangentCase>& info) { return std::string(info.param.Name); });

TEST(ObjectLoader, TangentIndicesRunOverTheWholeFileAndMissingDataIsTolerated)
{
    TestSupport::TempDir dir;
    // The second shape has neither normals nor texture coordinates.
    const std::string text = std::string(Triangle) + "vt 0 0\nvt 1 0\nvt 0 1\nvn 0 0 1\n"
                             "o a\nf 1/1/1 2/2/1 3/3/1\no b\nf 1 2 3\nf 3 2 1\n";
    Loaded mesh;
    std::vector<glm::vec3> tangents, bitangents;
    ObjectLoader::LoadWithTangents(dir.Write("t.obj", text).string(), mesh.Positions, mesh.Normals, mesh.TexCoords,
                                   tangents, bitangents, mesh.Shapes);

    ASSERT_EQ(mesh.Shapes.size(), 2u);
    EXPECT_EQ(mesh.Shapes[1][1].TangentIndices, (Engine::FaceIndices{6, 7, 8}));
    ASSERT_EQ(tangents.size(), 9u);
    // Without texture coordinates the fallback basis applies: T = E2 = (0, 1, 0).
    ExpectNear(tangents[3], {0, 1, 0}, "tangent");
    ExpectNear(bitangents[3], {-1, 0, 0}, "bitangent");
}

} // namespace
