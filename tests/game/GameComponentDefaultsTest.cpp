// What the game's components hold when nothing has set them: the monster and
// flicker parameters the editor starts from, a fresh hero, an empty stone.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "components/GameComponents.h"

namespace {

// One number of a component, as it stands and as the game says it starts.
struct FieldRow {
    std::string Field;
    float Value;
    float Expected;
};

void ExpectRows(const std::vector<FieldRow>& rows)
{
    for (const FieldRow& row : rows)
        EXPECT_EQ(row.Value, row.Expected) << row.Field;
}

// What a flicker is made with; it has run no step yet.
struct FlickerStart {
    glm::vec3 Color;
    float Duration;
    float DurationVariation;
    float Intensity;
    float IntensityVariation;
};

// The rows of a flicker as made: its starting values, and no time left and no
// change of intensity, so that its first step picks a new target.
std::vector<FieldRow> FlickerRows(const std::string& name, const PointLightFlickerComponent& flicker,
                                  const FlickerStart& start)
{
    return {
        {name + " Color r", flicker.Color.r, start.Color.r},
        {name + " Color g", flicker.Color.g, start.Color.g},
        {name + " Color b", flicker.Color.b, start.Color.b},
        {name + " Duration", flicker.Duration, start.Duration},
        {name + " DurationVariation", flicker.DurationVariation, start.DurationVariation},
        {name + " Intensity", flicker.Intensity, start.Intensity},
        {name + " IntensityVariation", flicker.IntensityVariation, start.IntensityVariation},
        {name + " TimeLeft", flicker.TimeLeft, 0.0f},
        {name + " IntensityDelta r", flicker.IntensityDelta.r, 0.0f},
        {name + " IntensityDelta g", flicker.IntensityDelta.g, 0.0f},
        {name + " IntensityDelta b", flicker.IntensityDelta.b, 0.0f},
    };
}

} // namespace

TEST(GameComponentDefaults, EveryNumberStartsAtItsGameValue)
{
    const HeroComponent hero;
    const MonsterComponent monster;
    const PointLightFlickerComponent flicker;
    const PointLightFlickerComponent tinted(glm::vec3(0.25f, 0.5f, 0.75f));
    const StoneComponent stone;
    ExpectRows({
        {"HeroComponent Hitpoints", hero.Hitpoints, 100.0f},
        {"HeroComponent Mana", hero.Mana, 100.0f},
        {"HeroComponent LockedMana", hero.LockedMana, 0.0f},
        {"MonsterComponent Hitpoints", monster.Hitpoints, 100.0f},
        {"MonsterComponent Damage", monster.Damage, 20.0f},
        {"MonsterComponent Speed", monster.Speed, 2.0f},
        {"MonsterComponent ViewRange", monster.ViewRange, 22.0f},
        {"MonsterComponent HitRange", monster.HitRange, 3.0f},
        {"StoneComponent Charge", stone.Charge, 0.0f},
    });
    const FlickerStart gameStart{glm::vec3(1.0f), 1.0f, 1.0f, 1.2f, 0.2f};
    ExpectRows(FlickerRows("PointLightFlickerComponent", flicker, gameStart));
    // From a light's colour (as the editor adds it): that colour, the rest as above.
    FlickerStart tintedStart = gameStart;
    tintedStart.Color = glm::vec3(0.25f, 0.5f, 0.75f);
    ExpectRows(FlickerRows("tinted", tinted, tintedStart));
}

TEST(GameComponentDefaults, NamesStartEmptySoNoSoundPlays)
{
    const MonsterComponent monster;
    const WalkingSoundComponent walking;
    const struct {
        const char* Field;
        const std::string& Value;
    } rows[] = {
        {"MonsterComponent LiveSound", monster.LiveSound},
        {"MonsterComponent DeathSound", monster.DeathSound},
        {"WalkingSoundComponent Sound", walking.Sound},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.Value, "") << row.Field;
}

TEST(GameComponentDefaults, TheFullConstructorsKeepEveryValueInTheirOrder)
{
    const MonsterComponent monster("Live", "Death", 64.5f, 15.0f, 2.5f, 122.0f, 3.25f);
    const HeroComponent hero(40.0f, 12.0f, 3.0f);
    const PointLightFlickerComponent flicker(glm::vec3(0.5f, 0.25f, 0.125f), 0.75f, 0.5f, 1.5f, 0.125f);
    const MagicBallComponent ball("Cast", "Use", "Impact", 30.0f, 20.0f, 1.5f);
    ExpectRows({
        {"MonsterComponent Hitpoints", monster.Hitpoints, 64.5f},
        {"MonsterComponent Damage", monster.Damage, 15.0f},
        {"MonsterComponent Speed", monster.Speed, 2.5f},
        {"MonsterComponent ViewRange", monster.ViewRange, 122.0f},
        {"MonsterComponent HitRange", monster.HitRange, 3.25f},
        {"HeroComponent Hitpoints", hero.Hitpoints, 40.0f},
        {"HeroComponent Mana", hero.Mana, 12.0f},
        {"HeroComponent LockedMana", hero.LockedMana, 3.0f},
        // A ball starts uncharged with five seconds to live once shot.
        {"MagicBallComponent Power", ball.Power, 30.0f},
        {"MagicBallComponent ManaCost", ball.ManaCost, 20.0f},
        {"MagicBallComponent ChargeTime", ball.ChargeTime, 1.5f},
        {"MagicBallComponent Charge", ball.Charge, 0.0f},
        {"MagicBallComponent Lifetime", ball.Lifetime, 5.0f},
    });
    ExpectRows(FlickerRows("PointLightFlickerComponent", flicker, {glm::vec3(0.5f, 0.25f, 0.125f), 0.75f, 0.5f, 1.5f, 0.125f}));
    EXPECT_EQ(monster.LiveSound, "Live");
    EXPECT_EQ(monster.DeathSound, "Death");
    EXPECT_EQ(ball.CastSound, "Cast");
    EXPECT_EQ(ball.UseSound, "Use");
    EXPECT_EQ(ball.ImpactSound, "Impact");
}
