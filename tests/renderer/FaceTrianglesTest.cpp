#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/core/StartupReport.h"
#include "Engine/renderer/FaceTriangles.h"
#include "Engine/renderer/ObjectLoader.h"
#include "Engine/renderer/PolygonTriangles.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

// Faces of more than three corners in an OBJ file: each comes out as
// triangles that cover it once, wound as it is, concave or convex, in time
// that grows with its corners.

using Engine::ObjectLoader;

namespace {

struct Loaded {
    std::vector<glm::vec3> Positions, Normals;
    std::vector<glm::vec2> TexCoords;
    std::vector<Engine::MeshShape> Shapes;
    double Seconds = 0.0;
};

Loaded LoadText(const TestSupport::TempDir& dir, const std::string& text, const std::string& name = "face.obj")
{
    Loaded out;
    const std::string path = dir.Write(name, text).string();
    const auto start = std::chrono::steady_clock::now();
    ObjectLoader::Load(path, out.Positions, out.Normals, out.TexCoords, out.Shapes);
    out.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return out;
}

struct Point {
    double x, y;
};

// The polygon's signed area by the shoelace formula: positive when its
// corners run counter-clockwise.
double Shoelace(const std::vector<Point>& corners)
{
    double twice = 0.0;
    for (size_t i = 0; i < corners.size(); ++i) {
        const Point& p = corners[i];
        const Point& q = corners[(i + 1) % corners.size()];
        twice += p.x * q.y - q.x * p.y;
    }
    return twice / 2.0;
}

// A star of `corners` corners, every other one at radius 1 and the rest at
// `inner`, about (x, y).
std::vector<Point> Star(int corners, double inner, double x, double y)
{
    std::vector<Point> star;
    for (int i = 0; i < corners; ++i) {
        const double angle = 2.0 * M_PI * i / corners;
        const double radius = i % 2 == 0 ? 1.0 : inner;
        star.push_back({x + radius * std::cos(angle), y + radius * std::sin(angle)});
    }
    return star;
}

// A circle's corners, counter-clockwise.
std::vector<Point> Circle(int corners, double x = 0.0, double y = 0.0)
{
    std::vector<Point> circle;
    for (int i = 0; i < corners; ++i) {
        const double angle = 2.0 * M_PI * i / corners;
        circle.push_back({x + std::cos(angle), y + std::sin(angle)});
    }
    return circle;
}

// A spiral band of `corners` corners: an arm out along a widening spiral
// of so many turns and the same arm 0.15 further in back.
std::vector<Point> Spiral(int corners, double turns)
{
    std::vector<Point> out, in;
    for (int i = 0; i < corners / 2; ++i) {
        const double angle = 2.0 * M_PI * turns * i / (corners / 2);
        const double radius = 1.0 + 0.3 * angle;
        out.push_back({radius * std::cos(angle), radius * std::sin(angle)});
        in.push_back({(radius - 0.15) * std::cos(angle), (radius - 0.15) * std::sin(angle)});
    }
    out.insert(out.end(), in.rbegin(), in.rend());
    return out;
}

// The pentagon (0, 0) (10, 0) (10, 10) (5, 5) (0, 10), of area 75, with
// corners enough along its base to make `corners` in all.
std::vector<Point> NotchedSquare(int corners)
{
    std::vector<Point> square = {{0, 0}};
    for (int i = 1; i <= corners - 5; ++i)
        square.push_back({10.0 * i / (corners - 4), 0});
    square.insert(square.end(), {{10, 0}, {10, 10}, {5, 5}, {0, 10}});
    return square;
}

// Teeth on a flat base: `corners` in all, the top ones at heights 1 and 0.9
// in turn.
std::vector<Point> Sawtooth(int corners)
{
    std::vector<Point> saw = {{0, 0}, {1, 0}};
    for (int i = 0; i < corners - 2; ++i)
        saw.push_back({1.0 - static_cast<double>(i) / (corners - 3), i % 2 == 0 ? 1.0 : 0.9});
    return saw;
}

std::vector<Point> Moved(std::vector<Point> corners, double x, double y)
{
    for (Point& p : corners)
        p = {p.x + x, p.y + y};
    return corners;
}

// "v" lines for the points, in the plane z = 0 or, standing, in x = 0; in
// full, or with six decimals as many programs write them.
std::string Vertices(const std::vector<Point>& corners, bool standing = false, bool sixDecimals = false)
{
    std::string text;
    char line[96];
    for (const Point& p : corners) {
        if (sixDecimals)
            std::snprintf(line, sizeof line, "v %.6f %.6f 0\n", p.x, p.y);
        else if (standing)
            std::snprintf(line, sizeof line, "v 0 %.17g %.17g\n", p.x, p.y);
        else
            std::snprintf(line, sizeof line, "v %.17g %.17g 0\n", p.x, p.y);
        text += line;
    }
    return text;
}

// One face over the given corner numbers (from 1), or over 1 to n.
std::string FaceLine(const std::vector<int>& corners)
{
    std::string text = "f";
    for (const int corner : corners)
        text += " " + std::to_string(corner);
    return text + "\n";
}

std::vector<int> OneToN(size_t n)
{
    std::vector<int> corners(n);
    for (size_t i = 0; i < n; ++i)
        corners[i] = static_cast<int>(i + 1);
    return corners;
}

// What the triangles cover, seen from the face's front (+z, or +x when
// standing): the area of those wound as the face is and of those wound back.
struct Cover {
    size_t Triangles = 0;
    double Forward = 0.0;
    double Backward = 0.0;
    size_t WoundBack = 0;
};

Cover CoverOf(const Loaded& mesh, double faceSign, bool standing = false)
{
    Cover cover;
    for (const Engine::MeshShape& shape : mesh.Shapes) {
        for (const Engine::MeshFace& face : shape) {
            auto at = [&](int v) {
                const glm::vec3& p = mesh.Positions[face.PositionIndices[v]];
                return standing ? Point{p.y, p.z} : Point{p.x, p.y};
            };
            const double area = Shoelace({at(0), at(1), at(2)});
            ++cover.Triangles;
            if (area * faceSign < 0.0) {
                ++cover.WoundBack;
                cover.Backward += std::fabs(area);
            } else {
                cover.Forward += std::fabs(area);
            }
        }
    }
    return cover;
}

} // namespace

// Concave faces, off the origin and round it, each checked against its area
// worked out by hand or by the shoelace formula.
TEST(FaceTriangles, ConcaveFacesAreCoveredOnceAndKeepTheirWinding)
{
    const std::vector<Point> l = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}; // area 3
    struct Case {
        const char* what;
        std::vector<Point> points;
        std::vector<int> face; // corner numbers; empty for 1 to n
        double area;           // signed, counter-clockwise positive
        bool standing = false;
    };
    const Case cases[] = {
        {"an L beside the origin", Moved(l, -5.0, 3.0), {}, 3.0},
        {"an L round the origin", Moved(l, -0.5, -0.5), {}, 3.0},
        {"an L given clockwise", Moved(l, 4.0, 4.0), {6, 5, 4, 3, 2, 1}, -3.0},
        {"an L standing in the plane x = 0", Moved(l, 2.0, -7.0), {}, 3.0, true},
        {"an L with corners on its edges", {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}, {0, 1}}, {}, 3.0},
        {"an L whose corners repeat", Moved(l, 5.0, -1.0), {1, 2, 2, 3, 4, 5, 6, 6, 1}, 3.0},
        // A base of 5 x 1 with three teeth of 1 x 2.
        {"a comb of three teeth",
         Moved({{0, 0}, {5, 0}, {5, 3}, {4, 3}, {4, 1}, {3, 1}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}, -2.0,
               -1.0),
         {},
         11.0},
        // An arrowhead whose shorter diagonal lies outside it.
        {"a concave quadrilateral", {{0, 0}, {10, 1}, {0, 2}, {0.5, 1}}, {}, 9.5},
        // Five points of radius 1 between five of 0.4: ten triangles of
        // 0.5 x 1 x 0.4 x sin 36 degrees.
        {"a star of ten corners beside the origin", Star(10, 0.4, 3.0, -2.0), {}, 2.0 * std::sin(M_PI / 5.0)},
        {"a star of 1,000 corners", Star(1000, 0.4, 0.0, 0.0), {}, 200.0 * std::sin(2.0 * M_PI / 1000.0)},
        {"a star of 1,000 corners beside the origin", Star(1000, 0.4, 3.0, 0.0), {},
         200.0 * std::sin(2.0 * M_PI / 1000.0)},
        {"a spiral of four turns", Spiral(1000, 4.0), {}, Shoelace(Spiral(1000, 4.0))},
        // Many corners on a line, or bending inwards along one, each cut in
        // one pass.
        {"a notched square with 1,600 corners, most along its base", NotchedSquare(1600), {}, 75.0},
        {"a notched square with 10,000 corners, most along its base", NotchedSquare(10000), {}, 75.0},
        {"a sawtooth of 4,000 corners", Sawtooth(4000), {}, Shoelace(Sawtooth(4000))},
        {"a sawtooth of 8,000 corners", Sawtooth(8000), {}, Shoelace(Sawtooth(8000))},
        // Dented by less than a hundred-thousandth of its length, but by most
        // of its width: fanned, one triangle would be wound backwards.
        {"a long thin strip dented in its top edge", {{0, 0}, {1000, 0}, {1000, 0.01}, {500, 0.002}, {0, 0.01}}, {},
         6.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestSupport::TempDir dir;
        TestSupport::LogCapture log;
        const std::vector<int> face = c.face.empty() ? OneToN(c.points.size()) : c.face;
        const Loaded mesh = LoadText(dir, Vertices(c.points, c.standing) + FaceLine(face));
        EXPECT_TRUE(log.Warnings().empty()) << log.Text();
        EXPECT_EQ(mesh.Shapes.size(), 1u);
        const Cover cover = CoverOf(mesh, c.area, c.standing);
        EXPECT_EQ(cover.WoundBack, 0u);
        EXPECT_NEAR(cover.Forward, std::fabs(c.area), 1e-4 * std::fabs(c.area));
        EXPECT_LE(cover.Triangles, face.size() - 2);
    }
}

TEST(FaceTriangles, ConvexFacesOfManyCornersAreFannedFromTheirFirstCornerInTime)
{
    // Far beyond what the fan takes even under the sanitizers (about a second
    // for 200,000 corners), far below what ear clipping would take (minutes).
    constexpr double LimitSeconds = 10.0;
    struct Case {
        const char* what;
        int corners;
        std::string extra; // written after the positions
        std::function<std::string(int)> corner;
        int normal, texCoord; // of every face vertex, -1 for none
        bool sixDecimals = false;
    };
    const int big = 200000;
    const auto plain = [](int i) { return std::to_string(i); };
    const Case cases[] = {
        {"100,000 corners", 100000, "", plain, -1, -1},
        {"200,000 corners, each with a texture coordinate and a normal", big, "vt 0.5 0.5\nvn 0 0 1\n",
         [](int i) { return std::to_string(i) + "/1/1"; }, 0, 0},
        {"200,000 corners counted back from the last vertex, with normals", big, "vn 0 0 1\n",
         [big](int i) { return std::to_string(i - big - 1) + "//1"; }, 0, -1},
        {"seven corners off the origin", 7, "", plain, -1, -1},
        {"999 corners off the origin", 999, "", plain, -1, -1},
        // Rounded so, its corners dent in and out by some millionths.
        {"20,000 corners written with six decimals", 20000, "", plain, -1, -1, true},
        // The first corner is in each triangle, but written short there.
        {"2,000 corners, the first padded with 10,000 zeros", 2000, "",
         [](int i) { return (i == 1 ? std::string(10000, '0') : "") + std::to_string(i); }, -1, -1},
        {"2,000 corners, the first's texture coordinate padded with zeros", 2000, "vt 0.5 0.5\nvn 0 0 1\n",
         [](int i) { return std::to_string(i) + "/" + (i == 1 ? std::string(10000, '0') : "") + "1/1"; }, 0, 0},
        {"2,000 corners counted back, the first padded with letters", 2000, "vn 0 0 1\n",
         [](int i) { return std::to_string(i - 2001) + (i == 1 ? std::string(10000, 'x') : "") + "//1"; }, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestSupport::TempDir dir;
        TestSupport::LogCapture log;
        std::string face = "f";
        for (int i = 1; i <= c.corners; ++i)
            face += " " + c.corner(i);
        const std::vector<Point> circle = c.corners < 1000 ? Circle(c.corners, -3.0, 2.0) : Circle(c.corners);
        const std::string text = Vertices(circle, false, c.sixDecimals) + c.extra + "o disc\n" + face + "\n";
        const Loaded mesh = LoadText(dir, text);
        // Each triangle's line is about as long as three corners and its
        // numbers: the triangles take no more than twice the file.
        EXPECT_LT(Engine::FaceTriangles(text).Text().size(), 2 * text.size());

        EXPECT_LT(mesh.Seconds, LimitSeconds);
        EXPECT_EQ(mesh.Positions.size(), static_cast<size_t>(c.corners));
        ASSERT_EQ(mesh.Shapes.size(), 1u);
        ASSERT_EQ(mesh.Shapes[0].size(), static_cast<size_t>(c.corners - 2));
        for (size_t i = 0; i < mesh.Shapes[0].size(); ++i) {
            const Engine::MeshFace& triangle = mesh.Shapes[0][i];
            const int second = static_cast<int>(i) + 1;
            ASSERT_EQ(triangle.PositionIndices, (Engine::FaceIndices{0, second, second + 1}));
            ASSERT_EQ(triangle.NormalIndices, (Engine::FaceIndices{c.normal, c.normal, c.normal}));
            ASSERT_EQ(triangle.TexCoordIndices, (Engine::FaceIndices{c.texCoord, c.texCoord, c.texCoord}));
        }
        // Past some thousands of corners, the positions rounded to floats no
        // longer make a convex polygon by themselves.
        if (c.corners < 1000) {
            const Cover cover = CoverOf(mesh, 1.0);
            EXPECT_EQ(cover.WoundBack, 0u);
            EXPECT_NEAR(cover.Forward, Shoelace(circle), 1e-6);
        }
        EXPECT_TRUE(log.Warnings().empty()) << log.Text();
    }
}

// A concave face too large to cut, or one that would take too long, is left
// out by name; the file's other faces stay, and it counts as read in part.
TEST(FaceTriangles, ConcaveFacesPastWhatIsCutInTimeAreLeftOutByName)
{
    struct Case {
        const char* what;
        std::vector<Point> points;
        std::string warning;
    };
    const Case cases[] = {
        {"a star of 10,002 corners", Star(10002, 0.4, 0.0, 0.0),
         "the face on line 10007 is concave and has 10002 corners, more than the 10000 a concave face is cut into "
         "triangles with; it is left out"},
        // A band this long and narrow leaves few ears at a time.
        {"a spiral of 9,000 corners and 36 turns", Spiral(9000, 36.0),
         "the face on line 9005 (9000 corners) is too tangled to cut into triangles in the time a face may take; it "
         "is left out"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestSupport::TempDir dir;
        TestSupport::LogCapture log;
        Engine::StartupReport::Begin();
        // Lines 1 to 4 a triangle, then the positions and the face.
        std::vector<int> face = OneToN(c.points.size());
        for (int& corner : face)
            corner += 3;
        const Loaded mesh =
            LoadText(dir, "v 5 5 0\nv 6 5 0\nv 5 6 0\nf 1 2 3\n" + Vertices(c.points) + FaceLine(face), "big.obj");
        const std::string path = (dir.Path() / "big.obj").string();
        EXPECT_TRUE(log.Contains(spdlog::level::warn, "ObjectLoader: " + path + ": " + c.warning)) << log.Text();
        ASSERT_EQ(mesh.Shapes.size(), 1u);
        EXPECT_EQ(mesh.Shapes[0].size(), 1u);
        EXPECT_EQ(Engine::StartupReport::PartlyRead(), std::vector<std::string>{path});
        Engine::StartupReport::Finish();
    }
}

// The reader's messages about lines after a cut face name the lines of the
// file, not of the text with the cut's extra lines, whatever ends its lines.
TEST(FaceTriangles, TheReadersMessagesNameTheFilesLines)
{
    // Lines 1 to 1000 a circle's corners and 1001 a point inside it; 1002 a
    // convex face over the circle, 1003 a concave one (an arrowhead), 1004 a
    // triangle.
    std::string before = Vertices(Circle(1000)) + "v 0 0.5 0\n" + FaceLine(OneToN(1000));
    before += "f 1 250 500 1001\nf 1 2 3\n";
    struct Case {
        const char* what;
        std::string after; // from line 1005
        spdlog::level::level_enum level;
        const char* message;
    };
    const Case cases[] = {
        {"a group without a name", "g \nf 1 2 3\n", spdlog::level::warn, "Empty group name. line: 1005"},
        {"a face past the last vertex", "\n\nf 1 2 1002\n", spdlog::level::warn,
         "Vertex indices out of bounds (line 1007.)"},
        {"a face index of zero", "\nf 0 1 2\n", spdlog::level::err,
         "Failed parse `f' line(e.g. zero value for face index. line 1006.)"},
    };
    for (const char* end : {"\n", "\r\n", "\r"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (end[0] == '\n' ? ", LF" : end[1] ? ", CR LF" : ", CR"));
            std::string text = before + c.after;
            std::string ended;
            for (const char ch : text)
                ended += ch == '\n' ? std::string(end) : std::string(1, ch);
            TestSupport::TempDir dir;
            TestSupport::LogCapture log;
            LoadText(dir, ended);
            EXPECT_TRUE(log.Contains(c.level, c.message)) << log.Text();
        }
    }
}

// A polygon whose corners spread further than a double holds is not cut: no
// grid over it has cells of a size.
TEST(FaceTriangles, EarClippingLeavesAPolygonOfBoundsPastFiniteNumbers)
{
    // A band 3e308 long and 2e-300 wide, its top edge dipping halfway down
    // at x = 1e308 and x = -1e308.
    const std::vector<Point> band = {{-1.5e308, 0}, {1.5e308, 0},     {1.5e308, 2e-300}, {1e308, 1e-300},
                                     {0, 2e-300},   {-1e308, 1e-300}, {-1.5e308, 2e-300}};
    Engine::ProjectedPolygon polygon;
    for (const Point& p : band)
        polygon.Points.push_back({p.x, p.y});
    polygon.TwiceArea = 2.0 * Shoelace(band);
    ASSERT_TRUE(std::isfinite(polygon.TwiceArea));
    ASSERT_GT(polygon.TwiceArea, 0.0);
    EXPECT_FALSE(Engine::EarTriangles(polygon, Engine::FaceTriangles::WorkPerCorner).has_value());
}
