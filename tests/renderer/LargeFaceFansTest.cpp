#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/renderer/ObjectLoader.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

// Faces of many corners in an OBJ file: the reader's own triangulation takes
// minutes for one of 200,000 corners, so the loader cuts such a face into a
// fan from its first corner; faces of fewer corners keep the reader's
// triangles.

using Engine::ObjectLoader;

namespace {

struct Loaded {
    std::vector<glm::vec3> Positions, Normals;
    std::vector<glm::vec2> TexCoords;
    std::vector<Engine::MeshShape> Shapes;
    double Seconds = 0.0;
};

Loaded LoadText(const TestSupport::TempDir& dir, const std::string& text)
{
    Loaded out;
    const std::string path = dir.Write("disc.obj", text).string();
    const auto start = std::chrono::steady_clock::now();
    ObjectLoader::Load(path, out.Positions, out.Normals, out.TexCoords, out.Shapes);
    out.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return out;
}

// The corners of a convex polygon: a circle of radius 1 about (x, y) in the
// plane z = 0, counter-clockwise, one "v" line each.
std::string Circle(int corners, double x = 0.0, double y = 0.0)
{
    std::string text;
    for (int i = 0; i < corners; ++i) {
        const double angle = 2.0 * M_PI * i / corners;
        text += "v " + std::to_string(x + std::cos(angle)) + " " + std::to_string(y + std::sin(angle)) + " 0\n";
    }
    return text;
}

// One face over corners 1 to n, each written by `corner` (given its number).
std::string Face(int corners, const std::function<std::string(int)>& corner)
{
    std::string text = "f";
    for (int i = 1; i <= corners; ++i)
        text += " " + corner(i);
    return text + "\n";
}

std::string Plain(int i)
{
    return std::to_string(i);
}

using Triangle = std::vector<int>;

std::vector<Triangle> Positions(const Engine::MeshShape& shape)
{
    std::vector<Triangle> triangles;
    for (const Engine::MeshFace& face : shape)
        triangles.push_back({face.PositionIndices[0], face.PositionIndices[1], face.PositionIndices[2]});
    return triangles;
}

std::vector<Triangle> FanFromFirst(int corners)
{
    std::vector<Triangle> triangles;
    for (int i = 1; i + 1 < corners; ++i)
        triangles.push_back({0, i, i + 1});
    return triangles;
}

} // namespace

TEST(LargeFaceFans, AFaceOfManyCornersIsCutIntoAFanFromItsFirstCornerInTime)
{
    // Far beyond what the fan takes even under the sanitizers (about a second
    // for 200,000 corners), far below what the reader's own triangulation
    // takes (minutes).
    constexpr double LimitSeconds = 10.0;
    struct Case {
        const char* what;
        int corners;
        std::string extra; // written after the positions
        std::function<std::string(int)> corner;
        int normal, texCoord; // of every face vertex, -1 for none
    };
    const int big = 200000;
    const Case cases[] = {
        {"100,000 corners", 100000, "", Plain, -1, -1},
        {"200,000 corners, each with a texture coordinate and a normal", big, "vt 0.5 0.5\nvn 0 0 1\n",
         [](int i) { return std::to_string(i) + "/1/1"; }, 0, 0},
        {"200,000 corners counted back from the last vertex, with normals", big, "vn 0 0 1\n",
         [big](int i) { return std::to_string(i - big - 1) + "//1"; }, 0, -1},
        {"1,000 corners, the fewest that are cut, off the origin", 1000, "", Plain, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestSupport::TempDir dir;
        TestSupport::LogCapture log;
        const std::string positions = c.corners == 1000 ? Circle(c.corners, -3.0, 2.0) : Circle(c.corners);
        const Loaded mesh = LoadText(dir, positions + c.extra + "o disc\n" + Face(c.corners, c.corner));

        EXPECT_LT(mesh.Seconds, LimitSeconds);
        EXPECT_EQ(mesh.Positions.size(), static_cast<size_t>(c.corners));
        ASSERT_EQ(mesh.Shapes.size(), 1u);
        EXPECT_EQ(Positions(mesh.Shapes[0]), FanFromFirst(c.corners));
        for (const Engine::MeshFace& face : mesh.Shapes[0]) {
            ASSERT_EQ(face.NormalIndices, (Engine::FaceIndices{c.normal, c.normal, c.normal}));
            ASSERT_EQ(face.TexCoordIndices, (Engine::FaceIndices{c.texCoord, c.texCoord, c.texCoord}));
        }
        const int faceLine = c.corners + static_cast<int>(std::count(c.extra.begin(), c.extra.end(), '\n')) + 2;
        EXPECT_TRUE(log.Contains(spdlog::level::info,
                                 "the face on line " + std::to_string(faceLine) + " has " + std::to_string(c.corners) +
                                     " corners; it is cut into a fan of " + std::to_string(c.corners - 2) +
                                     " triangles from its first corner"))
            << log.Text();
        EXPECT_TRUE(log.Warnings().empty()) << log.Text();
    }
}

// The reader triangulates by ear clipping, which for a convex face off the
// origin fans from another corner than the first: those triangles stay.
TEST(LargeFaceFans, FacesOfFewerCornersKeepTheReadersTriangles)
{
    struct Case {
        const char* what;
        int corners;
        std::vector<Triangle> first; // the first triangles the reader gives
    };
    const Case cases[] = {
        {"seven corners", 7, {{1, 2, 3}, {1, 3, 4}, {1, 4, 5}, {1, 5, 6}, {0, 1, 6}}},
        {"999 corners, one fewer than are cut", 999, {{112, 113, 114}, {112, 114, 115}, {112, 115, 116}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestSupport::TempDir dir;
        TestSupport::LogCapture log;
        const Loaded mesh = LoadText(dir, Circle(c.corners, -3.0, 2.0) + Face(c.corners, Plain));

        ASSERT_EQ(mesh.Shapes.size(), 1u);
        const std::vector<Triangle> triangles = Positions(mesh.Shapes[0]);
        EXPECT_EQ(triangles.size(), static_cast<size_t>(c.corners - 2));
        ASSERT_GE(triangles.size(), c.first.size());
        EXPECT_EQ(std::vector<Triangle>(triangles.begin(), triangles.begin() + static_cast<long>(c.first.size())),
                  c.first);
        EXPECT_EQ(log.Count("is cut into a fan"), 0) << log.Text();
    }
}

// The reader's messages about lines after a cut face name the lines of the
// file, not of the text with the fan's extra lines.
TEST(LargeFaceFans, TheReadersMessagesNameTheFilesLines)
{
    const std::string before = Circle(1000) + Face(1000, Plain) + "f 1 2 3\n"; // lines 1 to 1002
    struct Case {
        const char* what;
        std::string after; // from line 1003
        spdlog::level::level_enum level;
        const char* message;
    };
    const Case cases[] = {
        {"a group without a name", "g \nf 1 2 3\n", spdlog::level::warn, "Empty group name. line: 1003"},
        {"a face past the last vertex", "\n\nf 1 2 1001\n", spdlog::level::warn,
         "Vertex indices out of bounds (line 1005.)"},
        {"a face index of zero", "\nf 0 1 2\n", spdlog::level::err,
         "Failed parse `f' line(e.g. zero value for face index. line 1004.)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestSupport::TempDir dir;
        TestSupport::LogCapture log;
        LoadText(dir, before + c.after);
        EXPECT_TRUE(log.Contains(c.level, c.message)) << log.Text();
    }
}
