#pragma once

#include "Game.h"

namespace kavrone {

// True when a throw of `face` takes a figure of `player` standing at `at`
// into its home column instead of along the ring.
bool ReachesHomeColumn(Position at, int player, int face);

// Sets the options [1..4] of the figures of the player on turn for the face
// on the die. A figure no rule applies to (one in the home column) keeps
// its record untouched.
void OfferMoves(GameState& state);

}  // namespace kavrone
