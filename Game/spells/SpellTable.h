#pragma once

#include "components/GameComponents.h"

// What each spell's ball is made of: seconds from empty to full charge, its
// power (damage for attack balls, hit points per second for the heal ball)
// and the mana a full charge costs (for support balls, per second of use
// divided by the charge time). None and Stone cost and do nothing here.
float MagicBallChargeTime(SpellType spell);
float MagicBallPower(SpellType spell);
float MagicBallManaCost(SpellType spell);

// How every shot ball flies and ends: along the hero's look at this speed
// (units per second), as a trigger sphere whose radius is this many times the
// ball's x scale, for this many seconds unless it touches something first. A
// monster it hits sees this much farther from then on.
inline constexpr float MagicBallShotSpeed = 28.0f;
inline constexpr float MagicBallTriggerRadiusPerScale = 3.0f;
inline constexpr float MagicBallLifetime = 5.0f;
inline constexpr float MagicBallViewRangeGainPerHit = 100.0f;

// A stone leaves the hand at this speed (units per second) times its charge,
// the seconds the button was held, counted up to StoneFullCharge.
inline constexpr float StoneThrowSpeed = 20.0f;
inline constexpr float StoneFullCharge = 1.0f;
