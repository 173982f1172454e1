// The meshes the skybox names: the sky cube ("assets/objects/skybox.obj") and
// the reflective showcase figure ("assets/objects/knight.obj").

#include <cmath>
#include <numbers>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "Generator.h"
#include "ObjWriter.h"

namespace {

// Side 2 around the origin, one shape, triangles wound counter-clockwise seen
// from outside; the skybox culls front faces because the camera is inside.
// Only positions: the sky shader looks up the sky by the corner's direction.
void WriteSkyCube(const std::filesystem::path& assets)
{
    ObjWriter obj;
    obj.Comment("Ember Vigil sky cube: side 2, centred on the origin. Made by ev_assetgen.");
    obj.Object("SkyCube");
    auto corner = [](int x, int y, int z) { return 1 + x + 2 * y + 4 * z; };
    for (int z = 0; z < 2; ++z)
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x)
                obj.Position(glm::vec3(x, y, z) * 2.0f - 1.0f);

    auto face = [&](int a, int b, int c) { obj.Face({{a, 0, 0}, {b, 0, 0}, {c, 0, 0}}); };
    // Each side as four corners counter-clockwise seen from outside.
    const int sides[6][4] = {
        {corner(1, 0, 1), corner(1, 0, 0), corner(1, 1, 0), corner(1, 1, 1)}, // +X
        {corner(0, 0, 0), corner(0, 0, 1), corner(0, 1, 1), corner(0, 1, 0)}, // -X
        {corner(0, 1, 1), corner(1, 1, 1), corner(1, 1, 0), corner(0, 1, 0)}, // +Y
        {corner(0, 0, 0), corner(1, 0, 0), corner(1, 0, 1), corner(0, 0, 1)}, // -Y
        {corner(0, 0, 1), corner(1, 0, 1), corner(1, 1, 1), corner(0, 1, 1)}, // +Z
        {corner(1, 0, 0), corner(0, 0, 0), corner(0, 1, 0), corner(1, 1, 0)}, // -Z
    };
    for (const auto& s : sides) {
        face(s[0], s[1], s[2]);
        face(s[0], s[2], s[3]);
    }
    obj.Save(assets / "objects" / "skybox.obj");
}

// A turned statue, closed: a profile of (radius, height) revolved about the
// y axis, with a flat bottom cap; the profile ends on the axis at the top.
void WriteKnight(const std::filesystem::path& assets)
{
    const std::vector<glm::vec2> profile = {
        {0.50f, 0.00f}, {0.50f, 0.10f}, {0.42f, 0.16f}, {0.30f, 0.24f}, {0.22f, 0.40f},
        {0.18f, 0.62f}, {0.30f, 0.70f}, {0.30f, 0.76f}, {0.20f, 0.82f}, {0.26f, 0.90f},
        {0.28f, 1.00f}, {0.26f, 1.10f}, {0.20f, 1.20f}, {0.11f, 1.28f}, {0.00f, 1.32f},
    };
    constexpr int Segments = 32;

    ObjWriter obj;
    obj.Comment("Ember Vigil showcase statue: a closed figure of revolution. Made by ev_assetgen.");
    obj.Object("Knight");

    auto angle = [](int j) { return 2.0f * std::numbers::pi_v<float> * static_cast<float>(j % Segments) / Segments; };
    std::vector<std::vector<int>> ring(profile.size());
    for (size_t i = 0; i < profile.size(); ++i) {
        // A ring on the axis is one point, shared by all its segments, so the surface closes there.
        if (profile[i].x == 0.0f) {
            ring[i].assign(Segments, obj.Position({0.0f, profile[i].y, 0.0f}));
            continue;
        }
        for (int j = 0; j < Segments; ++j)
            ring[i].push_back(obj.Position({profile[i].x * std::cos(angle(j)), profile[i].y,
                                            profile[i].x * std::sin(angle(j))}));
    }

    // Flat along the profile, smooth around the axis.
    for (size_t i = 0; i + 1 < profile.size(); ++i) {
        const glm::vec2 along = profile[i + 1] - profile[i];
        const glm::vec2 outward = glm::normalize(glm::vec2(along.y, -along.x));
        std::vector<int> normals;
        for (int j = 0; j < Segments; ++j)
            normals.push_back(obj.Normal({outward.x * std::cos(angle(j)), outward.y, outward.x * std::sin(angle(j))}));
        for (int j = 0; j < Segments; ++j) {
            const int k = (j + 1) % Segments;
            const ObjWriter::Corner a{ring[i][j], 0, normals[j]}, b{ring[i + 1][j], 0, normals[j]},
                c{ring[i + 1][k], 0, normals[k]}, d{ring[i][k], 0, normals[k]};
            if (profile[i + 1].x > 0.0f)
                obj.Face({a, b, c});
            if (profile[i].x > 0.0f)
                obj.Face({a, c, d});
        }
    }

    const int down = obj.Normal({0.0f, -1.0f, 0.0f});
    const int centre = obj.Position({0.0f, 0.0f, 0.0f});
    for (int j = 0; j < Segments; ++j)
        obj.Face({{centre, 0, down}, {ring[0][j], 0, down}, {ring[0][(j + 1) % Segments], 0, down}});

    obj.Save(assets / "objects" / "knight.obj");
}

AssetGenerator s_SkyCube("sky cube mesh (objects/skybox.obj)", WriteSkyCube);
AssetGenerator s_Knight("showcase mesh (objects/knight.obj)", WriteKnight);

} // namespace
