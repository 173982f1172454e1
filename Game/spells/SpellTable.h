#pragma once

#include "components/GameComponents.h"
#include "spells/MagicBallFlight.h"

// What each spell's ball is made of: seconds from empty to full charge, its
// power (damage for attack balls, hit points per second for the heal ball)
// and the mana a full charge costs (for support balls, per second of use
// divided by the charge time). None and Stone cost and do nothing here.
float MagicBallChargeTime(SpellType spell);
float MagicBallPower(SpellType spell);
float MagicBallManaCost(SpellType spell);

// A stone leaves the hand at this speed (units per second) times its charge,
// the seconds the button was held, counted up to StoneFullCharge.
inline constexpr float StoneThrowSpeed = 20.0f;
inline constexpr float StoneFullCharge = 1.0f;
