// The engine's default mesh: "assets/objects/cube.obj".

#include <glm/geometric.hpp>

#include "Generator.h"
#include "ObjWriter.h"

namespace {

// A cube of side 1 around the origin: 8 shared positions, one shape, 12
// triangles wound counter-clockwise seen from outside, each side with its own
// normal and the whole texture.
void WriteCube(const std::filesystem::path& assets)
{
    ObjWriter obj;
    obj.Comment("Ember Vigil default cube: side 1, centred on the origin. Made by ev_assetgen.");
    obj.Object("Cube");

    // Position of the corner (x, y, z) in {0, 1}^3, 1-based.
    auto corner = [](int x, int y, int z) { return 1 + x + 2 * y + 4 * z; };
    for (int z = 0; z < 2; ++z)
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x)
                obj.Position(glm::vec3(x, y, z) - 0.5f);

    const int uv00 = obj.TexCoord({0, 0});
    const int uv10 = obj.TexCoord({1, 0});
    const int uv11 = obj.TexCoord({1, 1});
    const int uv01 = obj.TexCoord({0, 1});

    // Each side: its normal and the texture's u and v directions, u x v = n.
    struct Side {
        glm::vec3 N, U, V;
    };
    const Side sides[] = {
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},   {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    };
    for (const Side& side : sides) {
        const int normal = obj.Normal(side.N);
        auto at = [&](float u, float v, int texCoord) {
            const glm::vec3 p = 0.5f * side.N + (u - 0.5f) * side.U + (v - 0.5f) * side.V;
            return ObjWriter::Corner{corner(p.x > 0, p.y > 0, p.z > 0), texCoord, normal};
        };
        const ObjWriter::Corner c00 = at(0, 0, uv00), c10 = at(1, 0, uv10), c11 = at(1, 1, uv11), c01 = at(0, 1, uv01);
        obj.Face({c00, c10, c11});
        obj.Face({c00, c11, c01});
    }
    obj.Save(assets / "objects" / "cube.obj");
}

AssetGenerator s_Cube("default cube mesh (objects/cube.obj)", WriteCube);

} // namespace
