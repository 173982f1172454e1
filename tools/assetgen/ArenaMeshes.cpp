// Meshes of the start scene's arena: the level itself (floor, walls, a ramp and
// steps, one static collider), a torch and a barrel.
#include <filesystem>
#include <utility>

#include "Generator.h"
#include "MeshBuilder.h"

namespace {

// The arena is 57 x 45 units (x from -25 to 32, z from -30 to 15) with walls
// 3 units high: room for six monsters 25 to 40 units from the player's start
// near the southern wall, each out of its view range, and for all but one of
// them out of view range of the ramp, the steps and the beam as well. The sky
// draws its showcase figure at a fixed place (20.5, 2.7, -4, its base 2 units
// across): it stands on a plinth in the eastern part, well clear of the
// eastern wall. The ramp climbs 1.2 units over 5 (about 13.5 degrees) and the
// steps are 0.14 high, both within what the character controller climbs (25
// degrees, 0.15 units).
void WriteArena(const std::filesystem::path& assets)
{
    const float west = -25.0f, east = 32.0f, north = -30.0f, south = 15.0f;
    const float wall = 0.5f, height = 3.0f;
    MeshBuilder mesh;

    mesh.BeginShape("Floor");
    mesh.AddBox({west, -0.5f, north}, {east, 0.0f, south}, 2.0f);

    mesh.BeginShape("Walls");
    mesh.AddBox({west - wall, -0.5f, north - wall}, {east + wall, height, north}, 2.0f);
    mesh.AddBox({west - wall, -0.5f, south}, {east + wall, height, south + wall}, 2.0f);
    mesh.AddBox({west - wall, -0.5f, north}, {west, height, south}, 2.0f);
    mesh.AddBox({east, -0.5f, north}, {east + wall, height, south}, 2.0f);

    mesh.BeginShape("Structures");
    // Ramp up to a platform on the right.
    mesh.AddRamp({4.0f, 0.0f, -3.0f}, {7.0f, 1.2f, 2.0f}, 1.0f);
    mesh.AddBox({4.0f, 0.0f, -8.0f}, {7.0f, 1.2f, -3.0f}, 1.0f);
    // Six steps up to a platform on the left.
    const int steps = 6;
    const float rise = 0.14f;
    const float depth = 0.4f;
    for (int i = 0; i < steps; ++i) {
        const float front = 1.0f - depth * static_cast<float>(i);
        mesh.AddBox({-7.0f, 0.0f, front - depth}, {-4.0f, rise * static_cast<float>(i + 1), front}, 1.0f);
    }
    const float top = rise * static_cast<float>(steps);
    const float back = 1.0f - depth * static_cast<float>(steps);
    mesh.AddBox({-7.0f, 0.0f, back - 4.0f}, {-4.0f, top, back}, 1.0f);
    // A low beam to crouch under, between the two platforms.
    // Its underside at 1.6 leaves room for the crouched capsule (1.2 with the
    // controller's step and contact offsets) but not for the standing one.
    mesh.AddBox({-1.5f, 1.6f, -6.0f}, {1.5f, 2.0f, -5.0f}, 1.0f);
    mesh.AddBox({-1.5f, 0.0f, -6.0f}, {-1.2f, 1.6f, -5.0f}, 1.0f);
    mesh.AddBox({1.2f, 0.0f, -6.0f}, {1.5f, 1.6f, -5.0f}, 1.0f);
    // The showcase figure's plinth, a little wider than the figure's base.
    const float plinth = 1.1f;
    mesh.AddBox({20.5f - plinth, 0.0f, -4.0f - plinth}, {20.5f + plinth, 2.7f, -4.0f + plinth}, 1.0f);
    // Pillars in the northern half to take cover behind.
    for (const auto& [x, z] : {std::pair(-8.0f, -12.0f), std::pair(8.0f, -14.0f), std::pair(-16.0f, -18.0f),
                               std::pair(3.0f, -19.0f)})
        mesh.AddBox({x - 0.6f, 0.0f, z - 0.6f}, {x + 0.6f, height, z + 0.6f}, 1.0f);

    mesh.Write(assets / "objects" / "arena.obj");
}

void WriteTorch(const std::filesystem::path& assets)
{
    MeshBuilder mesh;
    mesh.BeginShape("Pole");
    mesh.AddPrism({0.0f, 0.0f, 0.0f}, 0.06f, 1.3f, 8);
    mesh.BeginShape("Bowl");
    mesh.AddPrism({0.0f, 1.3f, 0.0f}, 0.18f, 0.15f, 8);
    mesh.Write(assets / "objects" / "torch.obj");
}

void WriteBarrel(const std::filesystem::path& assets)
{
    MeshBuilder mesh;
    mesh.BeginShape("Barrel");
    mesh.AddPrism({0.0f, -0.45f, 0.0f}, 0.35f, 0.9f, 12);
    mesh.Write(assets / "objects" / "barrel.obj");
}

AssetGenerator s_Arena("arena mesh", WriteArena);
AssetGenerator s_Torch("torch mesh", WriteTorch);
AssetGenerator s_Barrel("barrel mesh", WriteBarrel);

} // namespace
