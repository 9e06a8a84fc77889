#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "Game.h"
#include "SimTable.h"

namespace kavrone::test {

using sim::SimTable;
constexpr PlayerKind N = PlayerKind::Nobody;
constexpr PlayerKind H = PlayerKind::Human;
constexpr PlayerKind C = PlayerKind::Computer;

// Everything the rules keep, to show that a refused action changed nothing.
struct Snapshot {
  Code pos[5][5];
  MoveOptionRecord options[5];
  int die, player, throws;
  bool canThrow, gameOver;

  explicit Snapshot(const Game& g)
      : die(g.DieValue), player(g.CurrentPlayer), throws(g.ThrowCount), canThrow(g.CanThrow), gameOver(g.GameOver) {
    for (int p = 0; p < 5; ++p) {
      for (int f = 0; f < 5; ++f) pos[p][f] = g.FigurePos[p][f];
      options[p] = g.MoveOption[p];
    }
  }
  bool operator==(const Snapshot& o) const {
    for (int p = 0; p < 5; ++p) {
      for (int f = 0; f < 5; ++f) {
        if (pos[p][f] != o.pos[p][f]) return false;
      }
      if (options[p].Target != o.options[p].Target || options[p].HitPlayer != o.options[p].HitPlayer ||
          options[p].HitFigure != o.options[p].HitFigure) {
        return false;
      }
    }
    return die == o.die && player == o.player && throws == o.throws && canThrow == o.canThrow &&
           gameOver == o.gameOver;
  }
};

// Every figure on a place of its own: a track square, its own yard slot or a
// home slot of its player; no two on one place; the nobody row untouched.
inline ::testing::AssertionResult BoardIsSound(const Game& g) {
  for (int i = 1; i <= 4; ++i) {
    if (g.FigurePos[0][i] != 0 || g.FigurePos[i][0] != 0) {
      return ::testing::AssertionFailure() << "the nobody row or column was written at " << i;
    }
  }
  for (int p = 1; p <= 4; ++p) {
    for (int f = 1; f <= 4; ++f) {
      const Code c = g.FigurePos[p][f];
      const bool home = c <= HomeSlot(p, 1) && c >= HomeSlot(p, 4);
      if (!(c >= 1 && c <= 48) && c != YardSlot(p, f) && !home) {
        return ::testing::AssertionFailure() << "figure " << p << "/" << f << " stands on code " << c;
      }
      for (int q = 1; q <= 4; ++q) {
        for (int e = 1; e <= 4; ++e) {
          if ((q != p || e != f) && g.FigurePos[q][e] == c) {
            return ::testing::AssertionFailure()
                   << "figures " << p << "/" << f << " and " << q << "/" << e << " share code " << c;
          }
        }
      }
    }
  }
  return ::testing::AssertionSuccess();
}

inline bool IsHome(int player, Code c) { return c <= HomeSlot(player, 1) && c >= HomeSlot(player, 4); }

// Remembers where figures stood, so that a figure that went home is seen to stay.
struct HomeWatch {
  Code last[5][5] = {};
  ::testing::AssertionResult Check(const Game& g) {
    for (int p = 1; p <= 4; ++p) {
      for (int f = 1; f <= 4; ++f) {
        if (IsHome(p, last[p][f]) && g.FigurePos[p][f] != last[p][f]) {
          return ::testing::AssertionFailure() << "figure " << p << "/" << f << " left home slot " << last[p][f];
        }
        last[p][f] = g.FigurePos[p][f];
      }
    }
    return ::testing::AssertionSuccess();
  }
};

// A figure put somewhere for a test.
struct Spot {
  int player, figure;
  Code code;
};

// Names a parameterised case after its `name` field.
struct CaseName {
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& c) const {
    return c.param.name;
  }
};

// Tests and their case tables drive the game through these helpers.
class RulesTest : public ::testing::Test {
 public:
  explicit RulesTest(std::uint32_t seed = 1) : table(seed), game(table) { table.Attach(game); }

  void NewGame(PlayerKind k1 = H, PlayerKind k2 = H, PlayerKind k3 = H, PlayerKind k4 = H) {
    table.SetKinds(k1, k2, k3, k4);
    game.Button3Click();
  }
  // A person's throw that shows `face` at the first tick and lets go.
  void Throw(int face) {
    table.Script({face});
    game.Button1MouseDown();
    table.Advance(TimerInterval(Timer1));
    game.Button1MouseUp();
  }
  void Put(int player, int figure, Code code) { game.FigurePos[player][figure] = code; }
  // Three figures home in slots 2..4, the fourth on the last square before home:
  // a throw of 1 brings it to home slot 1 and finishes the player.
  void OneStepFromHome(int player) {
    Put(player, 1, static_cast<Code>(player == 1 ? 48 : 12 * player - 12));
    for (int f = 2; f <= 4; ++f) Put(player, f, HomeSlot(player, f));
  }
  // The test takes the turn for `player`, dropping whatever the seat on turn
  // had pending, and finishes it with a 1.
  void FinishNow(int player) {
    for (int timer : {Timer2, Timer3, Timer4, Timer8}) table.SetTimer(timer, false);
    OneStepFromHome(player);
    game.CurrentPlayer = static_cast<std::uint8_t>(player);
    game.CanThrow = true;
    game.ThrowCount = 0;
    Throw(1);
    game.MoveFigure(player, 1);
  }
  int Cues(int cue) const { return table.CueCount(cue); }

  SimTable table;
  Game game;
};

}  // namespace kavrone::test
