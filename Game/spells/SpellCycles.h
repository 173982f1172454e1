#pragma once

#include "components/GameComponents.h"

// The order in which the hero steps through the spells of each hand.
// The mouse wheel steps the attack hand: up None, Fire, Lightning, Stone,
// None; down the other way.
SpellType NextAttackSpell(SpellType current, bool up);
// E steps the support hand None, Light, Heal, None; Q the other way.
SpellType NextSupportSpell(SpellType current, bool forward);
