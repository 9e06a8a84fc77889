#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "BoardInvariants.h"
#include "ChangeState.h"
#include "Game.h"
#include "SimTable.h"

namespace kavrone {
inline void PrintTo(Cue cue, std::ostream* os) { *os << CueName(cue); }
}  // namespace kavrone

namespace kavrone::test {

using sim::SimTable;
constexpr PlayerKind N = PlayerKind::Nobody;
constexpr PlayerKind H = PlayerKind::Human;
constexpr PlayerKind C = PlayerKind::Computer;

inline bool IsHome(int player, Code c) {
  return c <= HomeSlot(player, 1) && c >= HomeSlot(player, 4);
}

// Remembers where figures stood, so that a figure that went home is seen to stay.
struct HomeWatch {
  Code last[5][5] = {};
  ::testing::AssertionResult Check(const Game& g) {
    const auto& figures = g.State().figures;
    for (int p = 1; p <= 4; ++p) {
      for (int f = 1; f <= 4; ++f) {
        if (figures[p][f] == last[p][f]) continue;
        if (IsHome(p, last[p][f])) {
          return ::testing::AssertionFailure()
                 << "figure " << p << "/" << f << " left home slot " << last[p][f];
        }
        last[p][f] = figures[p][f];
      }
    }
    return ::testing::AssertionSuccess();
  }
};

// The last entry of a record; none when nothing was recorded, so that a
// regression fails one check instead of crashing the test program.
template <class Record>
std::optional<typename Record::value_type> LastOf(const Record& record) {
  if (record.empty()) return std::nullopt;
  return record.back();
}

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
    game.NewGame();
  }
  // A person's throw that shows `face` at the first tick and lets go.
  void Throw(int face) {
    table.Script({face});
    game.PressDie();
    table.Advance(DelayOf(TimedStep::RollDie));
    game.ReleaseDie();
  }
  void Put(int player, int figure, Code code) {
    ChangeState(game, [&](GameState& s) { s.figures[player][figure] = code; });
  }
  // Three figures home in slots 2..4, the fourth on the last square before home:
  // a throw of 1 brings it to home slot 1 and finishes the player.
  void OneStepFromHome(int player) {
    Put(player, 1, static_cast<Code>(player == 1 ? 48 : 12 * player - 12));
    for (int f = 2; f <= 4; ++f) Put(player, f, HomeSlot(player, f));
  }
  // The test takes the turn for `player`, dropping whatever the seat on turn
  // had pending, and finishes it with a 1.
  void FinishNow(int player) {
    for (TimedStep step : {TimedStep::ComputerPressesDie, TimedStep::ComputerReleasesDie,
                           TimedStep::ComputerChoosesMove, TimedStep::PassEmptySeat}) {
      table.Disarm(step);
    }
    OneStepFromHome(player);
    ChangeState(game, [&](GameState& s) {
      s.playerOnTurn = static_cast<std::uint8_t>(player);
      s.mayThrow = true;
      s.offTrackThrows = 0;
    });
    Throw(1);
    game.MoveFigure(player, 1);
  }
  int Cues(Cue cue) const { return table.CueCount(cue); }
  std::optional<Cue> LastCue() const {
    if (table.cues.empty()) return std::nullopt;
    return table.cues.back().cue;
  }

  SimTable table;
  Game game;
};

}  // namespace kavrone::test
