#pragma once

// How every shot ball flies and ends: along the hero's look at this speed
// (units per second), as a trigger sphere whose radius is this many times the
// ball's x scale, for this many seconds unless it touches something first. A
// monster it hits sees this much farther from then on.
inline constexpr float MagicBallShotSpeed = 28.0f;
inline constexpr float MagicBallTriggerRadiusPerScale = 3.0f;
inline constexpr float MagicBallLifetime = 5.0f;
inline constexpr float MagicBallViewRangeGainPerHit = 100.0f;
