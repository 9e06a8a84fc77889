/*
 * Checks the move arithmetic on a bare GameState, with no game or table running. Each case sets up
 * the figures, the player and the face, lets OfferMoves fill the option records, and compares the
 * listed ones with targets worked out by hand. A second test sweeps the check for squares from
 * which a throw turns into the home column.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Options.h"
#include "RulesFixture.h"

namespace kavrone::test {
namespace {

// A target of 0 means no move. The hit fields name whoever was found on the square looked at, so
// they can be set even when the target is 0; a held home slot leaves them 0.
struct Expected {
  int figure;
  int target, hitPlayer, hitFigure;
};
struct OptionCase {
  std::string name;
  int player, face;
  std::vector<Spot> spots;  // every other figure stands in its yard slot
  // Figures not listed here are not checked.
  std::vector<Expected> expected;
};

// A record the options leave alone keeps these values.
constexpr MoveOption kUntouched{33, 3, 3};

void PrintTo(const OptionCase& c, std::ostream* os) { *os << c.name; }

class MoveOptions : public ::testing::TestWithParam<OptionCase> {};

TEST_P(MoveOptions, GiveTheWorkedOutTargets) {
  const OptionCase& c = GetParam();
  GameState state;
  for (int p = 1; p <= 4; ++p) {
    for (int f = 1; f <= 4; ++f) state.figures[p][f] = YardSlot(p, f);
  }
  for (const Spot& s : c.spots) state.figures[s.player][s.figure] = s.code;
  // Filled beforehand so that a skipped record can be told from one written as "no move", which
  // has target 0.
  for (MoveOption& option : state.options) option = kUntouched;
  state.playerOnTurn = static_cast<std::uint8_t>(c.player);
  state.face = static_cast<std::uint8_t>(c.face);

  OfferMoves(state);

  for (const Expected& e : c.expected) {
    SCOPED_TRACE("figure " + std::to_string(e.figure));
    EXPECT_EQ(state.options[e.figure].target, e.target);
    EXPECT_EQ(state.options[e.figure].capturedPlayer, e.hitPlayer);
    EXPECT_EQ(state.options[e.figure].capturedFigure, e.hitFigure);
  }
}

std::vector<OptionCase> Cases() {
  // The ring has 48 squares: player 2 from 46 with a 5 reaches 51 - 48 = 3. Its home run starts
  // after 12, so from 10 a 5 gives 15 - 12 = 3, the third slot, -27, and a figure standing on 15
  // is not captured.
  std::vector<OptionCase> cases = {
      {"P1EntersOnSix", 1, 6, {}, {{1, 1, 0, 0}}},
      {"P3EntersOnSixAndCaptures", 3, 6, {{1, 4, 25}}, {{1, 25, 1, 4}}},
      {"P2EntryHeldByOwnFigure", 2, 6, {{2, 3, 13}}, {{1, 0, 2, 3}, {3, 19, 0, 0}}},
      {"P3RingMoveCaptures", 3, 5, {{3, 1, 25}, {1, 4, 30}}, {{1, 30, 1, 4}}},
      {"P2CrossesFrom46To3", 2, 5, {{2, 1, 46}}, {{1, 3, 0, 0}}},
      {"P3CrossesFrom48To1", 3, 1, {{3, 1, 48}}, {{1, 1, 0, 0}}},
      {"P1From42To48", 1, 6, {{1, 1, 42}}, {{1, 48, 0, 0}}},
      {"P1From47To48", 1, 1, {{1, 1, 47}}, {{1, 48, 0, 0}}},
      {"P1From45ToHome3", 1, 6, {{1, 1, 45}}, {{1, -17, 0, 0}}},
      {"P1From48ToHome4", 1, 4, {{1, 1, 48}}, {{1, -18, 0, 0}}},
      {"P1PastHome4From48", 1, 5, {{1, 1, 48}}, {{1, 0, 0, 0}}},
      {"P1PastHome4From47", 1, 6, {{1, 1, 47}}, {{1, 0, 0, 0}}},
      {"P2From10ToHome3", 2, 5, {{2, 1, 10}}, {{1, -27, 0, 0}}},
      {"P2HomeColumnBeforeCapture", 2, 5, {{2, 1, 10}, {3, 1, 15}}, {{1, -27, 0, 0}}},
      {"P2From12Face5", 2, 5, {{2, 1, 12}}, {{1, 0, 0, 0}}},
      {"P2From12Face6", 2, 6, {{2, 1, 12}}, {{1, 0, 0, 0}}},
      {"P4HomeSlotHeld", 4, 4, {{4, 1, 36}, {4, 2, -48}}, {{1, 0, 0, 0}, {2, 33, 3, 3}}},
      {"P4HomeSlotFree", 4, 3, {{4, 1, 36}, {4, 2, -48}}, {{1, -47, 0, 0}}},
      {"P1HomeFigureUntouched", 1, 6, {{1, 1, -15}}, {{1, 33, 3, 3}, {2, 1, 0, 0}}},
      {"P3HomeFigureUntouched", 3, 2, {{3, 1, -38}, {3, 2, 20}}, {{1, 33, 3, 3}, {2, 22, 0, 0}}},
      {"P4HomeFigureUntouchedByZero", 4, 0, {{4, 2, -46}}, {{2, 33, 3, 3}}},
      {"P2ThrowOfZeroFindsItself", 2, 0, {{2, 1, 13}}, {{1, 0, 2, 1}}},
      {"P1ThrowOfZeroOn48", 1, 0, {{1, 1, 48}}, {{1, 0, 1, 1}}},
      {"P1OwnFigureOnRingTarget", 1, 3, {{1, 1, 10}, {1, 2, 13}}, {{1, 0, 1, 2}, {2, 16, 0, 0}}},
      {"P2CrossesFrom47To2", 2, 3, {{2, 1, 47}}, {{1, 2, 0, 0}}},
  };
  // Without a six the yard figure has no move, yet its record still names the figure on the entry
  // square 13. Only the target tells whether a move exists.
  for (int face = 1; face <= 5; ++face) {
    cases.push_back(
        {"P2EntryHeldByOtherNoSix" + std::to_string(face), 2, face, {{4, 2, 13}}, {{1, 0, 4, 2}}});
  }
  // From 12, the last square before player 2's home column, faces 1 to 4 give -25 to -28. Faces 5
  // and 6 overshoot and stand in the list above.
  for (int face = 1; face <= 4; ++face) {
    cases.push_back(
        {"P2From12Face" + std::to_string(face), 2, face, {{2, 1, 12}}, {{1, -24 - face, 0, 0}}});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(WorkedExamples, MoveOptions, ::testing::ValuesIn(Cases()), CaseName());

// The approach squares are 49-d..48 for player 1 and 12p-11-d..12p-12 for the
// others; no yard or home code is ever among them.
TEST(Approach, SquaresMatchTheHomeRun) {
  for (int p = 1; p <= 4; ++p) {
    // The general formula would give 0 for player 1, which is no ring square; its run ends at 48.
    const int last = p == 1 ? 48 : 12 * p - 12;
    for (int d = 0; d <= 6; ++d) {
      for (int c = -60; c <= 60; ++c) {
        // Player 2 with a 3 turns in from 10, 11 and 12; a throw of 0 matches nothing.
        // Overshooting counts too: player 1 on 48 with a 5 is expected true here, though
        // OfferMoves gives it no target.
        const bool expected = c >= last - d + 1 && c <= last;
        EXPECT_EQ(ReachesHomeColumn(Position(static_cast<Code>(c)), p, d), expected)
            << "player " << p << " face " << d << " code " << c;
      }
    }
  }
}

}  // namespace
}  // namespace kavrone::test
