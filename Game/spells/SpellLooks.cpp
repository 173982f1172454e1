/*
 * Maps a spell to a fixed description of its ball or of its hand effect. The descriptions are
 * function-local constants, so the returned pointers stay valid while the program runs and callers
 * share them without owning them. Values are given by position and must follow the field order of
 * the structs.
 */
#include "spells/SpellLooks.h"

const BallLook* BallLookOf(SpellType spell)
{
    static const BallLook light{{0.1f, 0.1f, 0.1f}, "Sphere UV", false, "MagicBall_Light", "", false, "", 1.0f,
                                "LightCast", "", {0.85f, 0.7f, 0.4f}, 0.4f, 0.1f, 0.05f};
    static const BallLook heal{{0.1f, 0.1f, 0.1f}, "Sphere UV", false, "MagicBall_Heal", "", false, "", 1.0f,
                               "Healing", "", {0.7f, 0.57f, 0.2f}, 0.8f, 0.2f, 0.1f};
    // Starts almost invisibly small because charging sets the size: a charge of 0.5 gives a scale
    // of 0.05, and a charge of 1 gives 0.1, the fixed size of the support balls.
    static const BallLook fire{{0.001f, 0.001f, 0.001f}, "Sphere", true, "MagicBall_Fire", "MagicBall_Fire_ready",
                               true, "FireballCast", 0.9f, "FireballShoot", "Impact", {0.5f, 0.3f, 0.1f}, 0.4f, 0.1f,
                               0.05f};
    static const BallLook lightning{{0.001f, 0.001f, 0.001f}, "Sphere", true, "MagicBall_Lightning",
                                    "MagicBall_Lightning_ready", true, "LightningCast", 1.0f, "LightningShoot",
                                    "Thunder", {0.3f, 0.3f, 0.5f}, 0.4f, 0.1f, 0.05f};
    switch (spell) {
    case SpellType::Light:
        return &light;
    case SpellType::Heal:
        return &heal;
    case SpellType::Fire:
        return &fire;
    case SpellType::Lightning:
        return &lightning;
    default:
        return nullptr;
    }
}

const HandEffectLook* HandEffectLookOf(SpellType spell)
{
    // Both effects share their motion and size and differ in colour alone; the end colours have
    // zero alpha.
    static const HandEffectLook fire{1, 0.00163f, 0.4649f, 0.008f, {1.0f, 1.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 0.0f, 0.0f}};
    static const HandEffectLook lightning{1, 0.00163f, 0.4649f, 0.008f, {0.0f, 1.0f, 1.0f, 1.0f},
                                          {1.0f, 1.0f, 0.0f, 0.0f}};
    switch (spell) {
    case SpellType::Fire:
        return &fire;
    case SpellType::Lightning:
        return &lightning;
    default:
        return nullptr;
    }
}
