#pragma once

#include <cstdint>

#include "Game.h"

namespace kavrone {

// True when a throw of `face` takes a figure of `player` standing on `code`
// into its home column instead of along the ring. The bounds are small
// unsigned numbers; a negative code reads as a large one and is never inside.
bool OnApproach(Code code, std::uint8_t player, std::uint8_t face);

// Sets the option records [1..4] of `player`'s figures for a throw of `face`.
// A figure no rule applies to (one in a home slot) keeps its record untouched.
void WorkOutMoveOptions(const Code (&pos)[5][5], std::uint8_t player, std::uint8_t face,
                        MoveOptionRecord (&options)[5]);

}  // namespace kavrone
