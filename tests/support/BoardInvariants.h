#pragma once

#include <gtest/gtest.h>

#include "Game.h"

namespace kavrone {

// The invariants of the board: every figure on a place of its own (a ring
// square, its own yard slot or a home slot of its player), no two on one
// place, the nobody row and column untouched, a player on turn.
inline ::testing::AssertionResult BoardIsSound(const Game& g) {
  // Checked after every tick of whole games: the state is read once, and
  // each figure's code is compared with those of the figures before it.
  const auto& figures = g.State().figures;
  for (int i = 0; i <= 4; ++i) {
    if (figures[0][i] != 0 || figures[i][0] != 0) {
      return ::testing::AssertionFailure() << "the nobody row or column was written at " << i;
    }
  }
  Code seen[16];
  int count = 0;
  for (int p = 1; p <= 4; ++p) {
    for (int f = 1; f <= 4; ++f) {
      const Code code = figures[p][f];
      const Position at(code);
      const bool ownYard = at == Position::InYard(p, f);
      const bool ownHome = at.IsHomeColumn() && at.Owner() == p;
      if (!at.IsRing() && !ownYard && !ownHome) {
        return ::testing::AssertionFailure()
               << "figure " << p << "/" << f << " stands on code " << code;
      }
      for (int k = 0; k < count; ++k) {
        if (seen[k] == code) {
          return ::testing::AssertionFailure()
                 << "figures " << k / 4 + 1 << "/" << k % 4 + 1 << " and " << p << "/" << f
                 << " share code " << code;
        }
      }
      seen[count++] = code;
    }
  }
  if (g.PlayerOnTurn() < 1 || g.PlayerOnTurn() > 4) {
    return ::testing::AssertionFailure() << "player on turn " << int(g.PlayerOnTurn());
  }
  return ::testing::AssertionSuccess();
}

}  // namespace kavrone
