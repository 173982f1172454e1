/*
 * Keeps each spell's charge time, power and mana cost together in one row, which the three public
 * functions read through RowOf.
 */
#include "spells/SpellTable.h"

namespace {

struct SpellRow {
    float ChargeTime;
    float Power;
    float ManaCost;
};

SpellRow RowOf(SpellType spell)
{
    switch (spell) {
    case SpellType::Light:
        return {1.0f, 0.0f, 1.0f};
    case SpellType::Heal:
        return {1.0f, 5.0f, 10.0f};
    case SpellType::Fire:
        return {0.5f, 12.0f, 12.0f};
    case SpellType::Lightning:
        return {0.8f, 18.0f, 18.0f};
    // Listed by name instead of under a default, so compilers that check enum switches can report
    // a spell without a row.
    case SpellType::None:
    case SpellType::Stone:
        break;
    }
    return {0.0f, 0.0f, 0.0f};
}

} // namespace

float MagicBallChargeTime(SpellType spell)
{
    return RowOf(spell).ChargeTime;
}

float MagicBallPower(SpellType spell)
{
    return RowOf(spell).Power;
}

float MagicBallManaCost(SpellType spell)
{
    return RowOf(spell).ManaCost;
}
