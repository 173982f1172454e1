#pragma once

#include "components/GameComponents.h"

// What each spell's ball is made of: seconds from empty to full charge, its
// power (damage for attack balls, hit points per second for the heal ball)
// and the mana a full charge costs (for support balls, per second of use
// divided by the charge time). None and Stone cost and do nothing here.
float MagicBallChargeTime(SpellType spell);
float MagicBallPower(SpellType spell);
float MagicBallManaCost(SpellType spell);
