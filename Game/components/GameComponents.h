#pragma once

#include <string>
#include <utility>

#include <glm/glm.hpp>

#include "spells/MagicBallFlight.h"

// The game's own components. They are plain data kept in the scene's registry
// beside the engine's components; every rule lives in the native scripts,
// which read and write these fields once per fixed step.

// The hero's spells. Light and Heal are support spells (left hand, right
// button); Fire, Lightning and Stone attack spells (right hand, left button).
enum class SpellType : int {
    None = 0,
    Light = 1,
    Heal = 2,
    Fire = 3,
    Lightning = 4,
    Stone = 5,
};

// Marks the hero and holds its resources. LockedMana is mana reserved for the
// attack ball in the hand that charging has not spent yet.
struct HeroComponent {
    float Hitpoints = 100.0f;
    float Mana = 100.0f;
    float LockedMana = 0.0f;

    HeroComponent() = default;
    HeroComponent(float hitpoints, float mana, float lockedMana)
        : Hitpoints(hitpoints), Mana(mana), LockedMana(lockedMana)
    {
    }
};

// Marks a monster. LiveSound is only chosen and stored; the monster's running
// sound is its Sound3DComponent.
struct MonsterComponent {
    std::string LiveSound;
    std::string DeathSound;
    float Hitpoints = 100.0f;
    float Damage = 20.0f;
    float Speed = 2.0f;
    float ViewRange = 22.0f;
    float HitRange = 3.0f;

    MonsterComponent() = default;
    MonsterComponent(std::string liveSound, std::string deathSound, float hitpoints, float damage, float speed,
                     float viewRange, float hitRange)
        : LiveSound(std::move(liveSound)), DeathSound(std::move(deathSound)), Hitpoints(hitpoints), Damage(damage),
          Speed(speed), ViewRange(viewRange), HitRange(hitRange)
    {
    }
};

// A pick-up worth 30 hit points.
struct HealthItemComponent {};

// A pick-up worth 30 mana.
struct ManaItemComponent {};

// One spell ball, held in the hand or flying; its numbers come from the spell
// tables (spells/SpellTable.h) when it is made, its lifetime from the flight's
// (spells/MagicBallFlight.h). For the heal ball, mana per
// second is ChargeTime x ManaCost and Power is hit points per second.
// Lifetime counts down only once the ball is shot.
struct MagicBallComponent {
    float Power = 0.0f;
    float ManaCost = 0.0f;
    float ChargeTime = 0.0f;
    float Charge = 0.0f;
    float Lifetime = MagicBallLifetime;
    std::string CastSound;
    std::string UseSound;
    std::string ImpactSound;

    MagicBallComponent() = default;
    MagicBallComponent(std::string castSound, std::string useSound, std::string impactSound, float power,
                       float manaCost, float chargeTime)
        : Power(power), ManaCost(manaCost), ChargeTime(chargeTime), CastSound(std::move(castSound)),
          UseSound(std::move(useSound)), ImpactSound(std::move(impactSound))
    {
    }
};

// A stone in the hand: Charge counts the seconds the left button was held.
struct StoneComponent {
    float Charge = 0.0f;
};

// Makes the entity's point light flicker. TimeLeft and IntensityDelta are
// run-time state (never stored), so a light read from a file starts a new
// period at its first update.
struct PointLightFlickerComponent {
    glm::vec3 Color{1.0f, 1.0f, 1.0f};
    float Duration = 1.0f;
    float DurationVariation = 1.0f;
    float Intensity = 1.2f;
    float IntensityVariation = 0.2f;
    float TimeLeft = 0.0f;
    glm::vec3 IntensityDelta{0.0f, 0.0f, 0.0f};

    PointLightFlickerComponent() = default;
    explicit PointLightFlickerComponent(const glm::vec3& color) : Color(color) {}
    PointLightFlickerComponent(const glm::vec3& color, float duration, float durationVariation, float intensity,
                               float intensityVariation)
        : Color(color), Duration(duration), DurationVariation(durationVariation), Intensity(intensity),
          IntensityVariation(intensityVariation)
    {
    }
};

// Footsteps of a character-controller entity; an empty Sound means none.
struct WalkingSoundComponent {
    std::string Sound;

    WalkingSoundComponent() = default;
    explicit WalkingSoundComponent(std::string sound) : Sound(std::move(sound)) {}
};
