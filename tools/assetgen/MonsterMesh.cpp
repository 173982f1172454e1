// The monster (objects/monster.obj): a hunched, horned ghoul about 2 units
// tall with long arms reaching forward, facing +Z, the way the monster script
// turns a chasing monster towards the hero.
//
// Its origin is at eye height, not at its feet. A monster moves straight
// towards the hero's head, height included, so over a chase its origin comes
// level with the hero's eyes (1.85 above the floor for a standing hero); with
// the origin at its own eyes it then still stands on the floor. Scenes place
// monsters with their origin that high.
//
// One shape with one texture atlas ("monster_skin.png", made in
// GameTextures.cpp), so one material covers skin, eyes, mouth and horns.
#include <filesystem>

#include <glm/vec3.hpp>

#include "Generator.h"
#include "SurfaceBuilder.h"

namespace {

// Regions of the atlas; keep in step with the texture's painter.
const SurfaceBuilder::UvRect Skin(0.0f, 0.0f, 0.5f, 1.0f);
const SurfaceBuilder::UvRect Eye(0.8f, 0.8f, 0.15f, 0.15f);
const SurfaceBuilder::UvRect Mouth(0.8f, 0.55f, 0.15f, 0.15f);
const SurfaceBuilder::UvRect Bone(0.55f, 0.8f, 0.15f, 0.15f);
const SurfaceBuilder::UvRect DarkSkin(0.55f, 0.55f, 0.15f, 0.15f);

constexpr float EyeHeight = 1.8f;

void WriteMonster(const std::filesystem::path& assets)
{
    SurfaceBuilder mesh;
    mesh.BeginShape("Monster");
    // Everything is modelled standing on y = 0 and then lowered by EyeHeight.
    const glm::vec3 down(0.0f, -EyeHeight, 0.0f);
    auto at = [&down](float x, float y, float z) { return glm::vec3(x, y, z) + down; };

    for (const float side : {-1.0f, 1.0f}) {
        // Legs, bent a little, and flat feet.
        mesh.AddLimb(at(0.2f * side, 0.85f, -0.02f), at(0.26f * side, 0.45f, 0.06f), 0.15f, 0.12f, 6, Skin);
        mesh.AddLimb(at(0.26f * side, 0.45f, 0.06f), at(0.28f * side, 0.08f, 0.0f), 0.12f, 0.09f, 6, Skin);
        mesh.AddEllipsoid(at(0.28f * side, 0.07f, 0.1f), {0.13f, 0.07f, 0.22f}, 6, 3, DarkSkin);
        // Arms from the shoulders, hanging forward, with clawed hands.
        mesh.AddLimb(at(0.42f * side, 1.42f, 0.02f), at(0.62f * side, 1.05f, 0.2f), 0.12f, 0.09f, 6, Skin);
        mesh.AddLimb(at(0.62f * side, 1.05f, 0.2f), at(0.55f * side, 0.82f, 0.52f), 0.09f, 0.07f, 6, Skin);
        mesh.AddEllipsoid(at(0.55f * side, 0.78f, 0.58f), {0.1f, 0.08f, 0.11f}, 6, 3, DarkSkin);
        mesh.AddLimb(at(0.55f * side, 0.74f, 0.64f), at(0.56f * side, 0.6f, 0.74f), 0.035f, 0.0f, 4, Bone);
        // Eyes and horns.
        mesh.AddEllipsoid(at(0.11f * side, 1.8f, 0.33f), {0.065f, 0.05f, 0.04f}, 6, 3, Eye);
        mesh.AddLimb(at(0.15f * side, 1.9f, 0.08f), at(0.32f * side, 2.05f, -0.06f), 0.055f, 0.0f, 5, Bone);
    }
    // A hunched body leaning forward, the head set low in front of it, and a wide mouth.
    mesh.AddEllipsoid(at(0.0f, 1.18f, 0.0f), {0.46f, 0.52f, 0.36f}, 10, 6, Skin);
    mesh.AddEllipsoid(at(0.0f, 1.74f, 0.12f), {0.27f, 0.25f, 0.26f}, 8, 6, Skin);
    mesh.AddEllipsoid(at(0.0f, 1.64f, 0.33f), {0.13f, 0.035f, 0.05f}, 6, 3, Mouth);

    mesh.Write(assets / "objects" / "monster.obj",
               "Ember Vigil monster: about 2 units tall, facing +Z, origin at eye height. Made by ev_assetgen.");
}

AssetGenerator s_Monster("monster mesh (objects/monster.obj)", WriteMonster);

} // namespace
