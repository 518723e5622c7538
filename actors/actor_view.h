// The actors as the game's touch input, heads-up display and pulsing picture read them: the hero's
// counters and state, the submarine it rides, the alternate player's values and the race heights.
#pragma once

#include "game/cgame_touch.h"
#include "runtime/jtypes.h"

namespace actor_view {

// The heads-up display's values; false with neither a hero nor an alternate player to show.
bool hudValues(cGameTouch::HudValues* out);
// The hero's state, -1 without a hero (no layout rule matches it).
jint heroState();
jint heroSpeedY();
// Both of the hero's speed components to 0.
void stopHero();
// The hero's restricted move set.
bool heroBasicMode();
// The submarine the hero rides turned to the angle.
void steerSubmarine(jint angle);
// The pulsing picture's values; false without an alternate player.
bool pulseValues(cGameTouch::PulseValues* out);

}  // namespace actor_view
