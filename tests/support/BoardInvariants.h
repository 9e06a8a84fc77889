#pragma once

#include <gtest/gtest.h>

#include "Game.h"

namespace kavrone {

// The invariants of the board: every figure on a place of its own (a ring
// square, its own yard slot or a home slot of its player), no two on one
// place, the nobody row and column untouched, a player on turn.
inline ::testing::AssertionResult BoardIsSound(const Game& g) {
  for (int i = 0; i <= 4; ++i) {
    if (g.State().figures[0][i] != 0 || g.State().figures[i][0] != 0) {
      return ::testing::AssertionFailure() << "the nobody row or column was written at " << i;
    }
  }
  for (int p = 1; p <= 4; ++p) {
    for (int f = 1; f <= 4; ++f) {
      const Position at(g.State().figures[p][f]);
      const bool ownYard = at == Position::InYard(p, f);
      const bool ownHome = at.IsHomeColumn() && at.Owner() == p;
      if (!at.IsRing() && !ownYard && !ownHome) {
        return ::testing::AssertionFailure()
               << "figure " << p << "/" << f << " stands on code " << at.code();
      }
      for (int q = 1; q <= 4; ++q) {
        for (int e = 1; e <= 4; ++e) {
          if ((q != p || e != f) && g.State().figures[q][e] == at.code()) {
            return ::testing::AssertionFailure() << "figures " << p << "/" << f << " and " << q
                                                 << "/" << e << " share code " << at.code();
          }
        }
      }
    }
  }
  if (g.PlayerOnTurn() < 1 || g.PlayerOnTurn() > 4) {
    return ::testing::AssertionFailure() << "player on turn " << int(g.PlayerOnTurn());
  }
  return ::testing::AssertionSuccess();
}

}  // namespace kavrone
