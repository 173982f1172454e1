#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "components/GameComponents.h"

// What each spell looks and sounds like in the hero's hands: the balls (Light
// and Heal in the support hand, Fire and Lightning in the attack hand), the
// stone and the attack hand's particle effect. Meshes, materials and sounds
// are library names; an empty sound name plays nothing.

struct BallLook {
    glm::vec3 Scale; // as made; an attack ball then grows with its charge
    const char* Mesh;
    bool Shadow;
    const char* Material;
    const char* ReadyMaterial; // from full charge on; empty keeps Material
    bool Script;               // flies and strikes once shot (attack balls)
    const char* CastSound;
    float CastSpeed;
    const char* UseSound; // an attack ball's shot, a support ball's use
    const char* ImpactSound;
    glm::vec3 LightColor;
    float Constant, Linear, Quadratic;
};

// Null for None and Stone.
const BallLook* BallLookOf(SpellType spell);

// A charging attack ball's scale is its charge times this; at full charge its
// light grows by ReadyLightGain.
constexpr float FullChargeScale = 0.1f;
constexpr float ReadyLightGain = 1.5f;
// A support ball's use sound plays this much faster while the button is held.
constexpr float SupportUseSpeed = 5.5f;

struct StoneLook {
    glm::vec3 Scale;
    const char* Mesh;
    const char* Material;
    float StaticFriction, DynamicFriction, Restitution;
};

inline constexpr StoneLook StoneSpellLook{{0.13f, 0.2f, 0.13f}, "Rock_1", "RockMaterial", 0.7f, 0.6f, 0.1f};

// The attack hand's particles while it holds Fire or Lightning.
struct HandEffectLook {
    int Type;
    float EmitPower;
    float Cooling;
    float ParticleSize;
    glm::vec4 ColorStart;
    glm::vec4 ColorEnd;
};

// Null for every spell but Fire and Lightning.
const HandEffectLook* HandEffectLookOf(SpellType spell);
