// What the hero's spells are made of: the two ball spheres and the stone.
//
// Both spheres have radius 1: the game scales a ball by its charge up to 0.1,
// so a full ball has radius 0.1, and sizes the ball's trigger from that
// scale. "Sphere" (objects/sphere.obj, the attack balls) is an
// icosphere, even all over; "Sphere UV" (objects/sphere_uv.obj, the support
// balls) a latitude/longitude sphere.
#include <filesystem>
#include <random>
#include <utility>
#include <vector>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "Generator.h"
#include "Icosphere.h"
#include "MeshBuilder.h"
#include "SurfaceBuilder.h"

namespace {

const SurfaceBuilder::UvRect WholeTexture(0.0f, 0.0f, 1.0f, 1.0f);

void WriteIcosphere(const std::filesystem::path& assets)
{
    SurfaceBuilder mesh;
    mesh.BeginShape("Sphere");
    mesh.AddIcosphere({0.0f, 0.0f, 0.0f}, 1.0f, 3, WholeTexture);
    mesh.Write(assets / "objects" / "sphere.obj", "Ember Vigil icosphere: radius 1, 1280 triangles. Made by ev_assetgen.");
}

void WriteUvSphere(const std::filesystem::path& assets)
{
    SurfaceBuilder mesh;
    mesh.BeginShape("SphereUV");
    mesh.AddEllipsoid({0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, 32, 16, WholeTexture);
    mesh.Write(assets / "objects" / "sphere_uv.obj",
               "Ember Vigil latitude/longitude sphere: radius 1, 32 x 16. Made by ev_assetgen.");
}

// A lumpy, faceted rock about 2 units across: the 42 points of a once-split
// icosahedron pushed in or out at random. Few points, so that physics cooks
// it into a convex hull (which takes at most 255).
void WriteRock(const std::filesystem::path& assets)
{
    const Icosphere sphere = Icosphere::Make(1);
    std::mt19937 engine(23); // raw output only: the same on every platform
    auto uniform = [&engine]() { return static_cast<float>(engine() >> 8) / static_cast<float>(1u << 24); };

    std::vector<glm::vec3> points;
    for (const glm::vec3& p : sphere.Points) {
        const float bump = 0.78f + 0.3f * uniform();
        points.push_back(p * bump * glm::vec3(1.0f, 0.85f, 0.95f));
    }

    MeshBuilder mesh;
    mesh.BeginShape("Rock");
    for (const glm::ivec3& f : sphere.Faces) {
        glm::vec3 corners[3] = {points[f.x], points[f.y], points[f.z]};
        // Keep every face turned outwards, however the points moved.
        glm::vec3 normal = glm::cross(corners[1] - corners[0], corners[2] - corners[0]);
        if (glm::dot(normal, corners[0] + corners[1] + corners[2]) < 0.0f) {
            std::swap(corners[1], corners[2]);
            normal = -normal;
        }
        // Each facet takes the texture from the side it faces most, so no
        // facet straddles a seam.
        const glm::vec3 n = glm::abs(normal);
        auto uv = [&n](const glm::vec3& p) {
            if (n.x >= n.y && n.x >= n.z)
                return glm::vec2(p.z, p.y) * 0.5f;
            if (n.y >= n.z)
                return glm::vec2(p.x, p.z) * 0.5f;
            return glm::vec2(p.x, p.y) * 0.5f;
        };
        const glm::vec2 uvs[3] = {uv(corners[0]), uv(corners[1]), uv(corners[2])};
        mesh.AddTriangle(corners, uvs);
    }
    mesh.Write(assets / "objects" / "rock_1.obj");
}

AssetGenerator s_Icosphere("ball mesh (objects/sphere.obj)", WriteIcosphere);
AssetGenerator s_UvSphere("ball mesh (objects/sphere_uv.obj)", WriteUvSphere);
AssetGenerator s_Rock("stone mesh (objects/rock_1.obj)", WriteRock);

} // namespace
