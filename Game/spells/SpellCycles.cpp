/*
 * Steps through two closed rings of spells, one per hand, where each backward step undoes the
 * forward one: up from Fire gives Lightning, and down from Lightning gives Fire.
 */
#include "spells/SpellCycles.h"

SpellType NextAttackSpell(SpellType current, bool up)
{
    switch (current) {
    case SpellType::None:
        return up ? SpellType::Fire : SpellType::Stone;
    case SpellType::Fire:
        return up ? SpellType::Lightning : SpellType::None;
    case SpellType::Lightning:
        return up ? SpellType::Stone : SpellType::Fire;
    case SpellType::Stone:
        return up ? SpellType::None : SpellType::Lightning;
    // A spell outside this ring, such as Heal, is returned unchanged.
    default:
        return current;
    }
}

SpellType NextSupportSpell(SpellType current, bool forward)
{
    switch (current) {
    case SpellType::None:
        return forward ? SpellType::Light : SpellType::Heal;
    case SpellType::Light:
        return forward ? SpellType::Heal : SpellType::None;
    case SpellType::Heal:
        return forward ? SpellType::None : SpellType::Light;
    default:
        return current;
    }
}
