// The pick-ups: a red cross for health (objects/health_item.obj) and a blue
// crystal for mana (objects/mana_item.obj), each about 0.4 units across and
// centred on its origin, which is where the game measures the pick-up
// distance from.
//
// Both use one texture ("items.png", made in GameTextures.cpp) and so one
// material: its colour follows u, red around u = 0 and blue around u = 0.5.
#include <cmath>
#include <filesystem>
#include <numbers>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "Generator.h"
#include "MeshBuilder.h"

namespace {

// A cross of three bars, one along each axis, so it reads as a cross from
// wherever it is seen. The box's texture coordinates are its coordinates
// divided by the scale: tiny around u = 0, so all red.
void WriteHealthItem(const std::filesystem::path& assets)
{
    const float half = 0.2f;
    const float thick = 0.065f;
    const float uvScale = 8.0f;
    MeshBuilder mesh;
    mesh.BeginShape("HealthItem");
    mesh.AddBox({-half, -thick, -thick}, {half, thick, thick}, uvScale);
    mesh.AddBox({-thick, -half, -thick}, {thick, half, thick}, uvScale);
    mesh.AddBox({-thick, -thick, -half}, {thick, thick, half}, uvScale);
    mesh.Write(assets / "objects" / "health_item.obj");
}

// A six-sided double pyramid, taller above its waist than below.
void WriteManaItem(const std::filesystem::path& assets)
{
    const int sides = 6;
    const float radius = 0.13f;
    const glm::vec3 top(0.0f, 0.26f, 0.0f);
    const glm::vec3 bottom(0.0f, -0.18f, 0.0f);
    const float pi = std::numbers::pi_v<float>;
    auto rim = [&](int i) {
        const float angle = 2.0f * pi * static_cast<float>(i % sides) / static_cast<float>(sides);
        return glm::vec3(radius * std::cos(angle), 0.0f, -radius * std::sin(angle));
    };

    MeshBuilder mesh;
    mesh.BeginShape("ManaItem");
    for (int i = 0; i < sides; ++i) {
        // Lighter towards the tips; u stays around 0.5, the blue.
        const glm::vec2 waist0(0.47f, 0.3f), waist1(0.53f, 0.3f), tip(0.5f, 0.9f);
        const glm::vec3 upper[3] = {rim(i), rim(i + 1), top};
        const glm::vec2 upperUv[3] = {waist0, waist1, tip};
        mesh.AddTriangle(upper, upperUv);
        const glm::vec3 lower[3] = {rim(i + 1), rim(i), bottom};
        const glm::vec2 lowerUv[3] = {waist1, waist0, tip};
        mesh.AddTriangle(lower, lowerUv);
    }
    mesh.Write(assets / "objects" / "mana_item.obj");
}

AssetGenerator s_HealthItem("health item mesh (objects/health_item.obj)", WriteHealthItem);
AssetGenerator s_ManaItem("mana item mesh (objects/mana_item.obj)", WriteManaItem);

} // namespace
