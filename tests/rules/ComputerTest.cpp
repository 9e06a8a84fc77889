#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RulesFixture.h"

namespace kavrone::test {
namespace {

using Times = std::vector<long long>;

TEST_F(RulesTest, ComputerTurnPressesReleasesAndMovesOnTime) {
  table.LoadDie(6);
  NewGame(C, H, H, H);
  EXPECT_TRUE(table.waitCursor);
  table.Advance(2250);
  EXPECT_EQ(table.CueTimes(Cue::DieRolls), Times{750});
  EXPECT_EQ(table.CueTimes(Cue::Six), Times{1250});
  EXPECT_EQ(table.CueTimes(Cue::Entry), Times{2250});
  int entered = 0;
  for (int f = 1; f <= 4; ++f) entered += game.State().figures[1][f] == 1;
  EXPECT_EQ(entered, 1);
  // The six keeps the turn: the next press comes 750 ms after the move.
  EXPECT_EQ(game.PlayerOnTurn(), 1);
  EXPECT_EQ(table.DueAt(TimedStep::ComputerPressesDie), 3000);
}

TEST_F(RulesTest, ComputerThrowsThreeTimesThenPasses) {
  table.LoadDie(2);
  NewGame(C, H, H, H);
  table.Advance(3750);
  EXPECT_EQ(table.CueTimes(Cue::DieRolls), (Times{750, 2000, 3250}));
  EXPECT_EQ(table.CueTimes(Cue::FailedThrow), (Times{1250, 2500, 3750}));
  EXPECT_EQ(table.pauses, Times{3750});
  EXPECT_EQ(table.Now(), 4500);
  EXPECT_EQ(game.PlayerOnTurn(), 2);
  EXPECT_FALSE(table.waitCursor);
  EXPECT_FALSE(table.IsArmed(TimedStep::ComputerPressesDie));
  EXPECT_FALSE(table.IsArmed(TimedStep::ComputerReleasesDie));
}

// One capturing and one plain option over many seeded turns: the capture
// should win four times in five. A fair or a greedy choice falls outside.
TEST(ComputerChoice, PrefersCapturesFourToOne) {
  constexpr int kTurns = 2000;
  int captures = 0;
  for (std::uint32_t seed = 1; seed <= kTurns; ++seed) {
    SimTable table(seed);
    Game game(table);
    table.Attach(game);
    table.SetKinds(C, H, H, H);
    game.NewGame();
    ChangeState(game, [](GameState& s) {
      s.figures[1][1] = 5;   // 5 + 3 lands on player 2's figure
      s.figures[1][2] = 10;  // 10 + 3 is free
      s.figures[2][1] = 8;
    });
    table.LoadDie(3);
    table.Advance(2250);
    ASSERT_EQ(game.PlayerOnTurn(), 2) << "seed " << seed;
    if (game.State().figures[1][1] == 8) {
      ++captures;
      EXPECT_EQ(game.State().figures[2][1], -21);
    } else {
      EXPECT_EQ(game.State().figures[1][2], 13);
    }
  }
  const double share = static_cast<double>(captures) / kTurns;
  EXPECT_GT(share, 0.75);
  EXPECT_LT(share, 0.85);
}

// The choice with scripted draws: figure first, then (only when something
// could be captured) the chance, in every attempt.
struct ChoiceCase {
  std::string name;
  std::vector<Spot> spots;
  std::vector<int> draws;
  int chosen;
};
void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

class ComputerDraws : public RulesTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(ComputerDraws, PickTheScriptedFigure) {
  const ChoiceCase& c = GetParam();
  NewGame();
  Put(1, 1, 5);
  Put(1, 2, 10);
  for (const Spot& s : c.spots) Put(s.player, s.figure, s.code);
  Throw(3);
  const long long drawsBefore = table.randomDraws;
  for (int d : c.draws) table.Script({d});
  game.ComputerChoosesMove();
  EXPECT_EQ(table.randomDraws - drawsBefore, static_cast<long long>(c.draws.size()));
  EXPECT_EQ(game.State().figures[1][c.chosen], c.chosen == 1 ? 8 : 13);
  EXPECT_EQ(game.PlayerOnTurn(), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Scripted, ComputerDraws,
    ::testing::Values(ChoiceCase{"PlainAfterTwoRefusals", {{2, 1, 8}}, {3, 3, 2, 1, 2, 3}, 2},
                      ChoiceCase{"CaptureAtOnce", {{2, 1, 8}}, {2, 0, 1, 0}, 1},
                      ChoiceCase{"NoCaptureDrawsFiguresOnly", {}, {4, 3, 2}, 2},
                      ChoiceCase{"StaleHitStillDrawsChances", {{4, 1, 1}}, {3, 3, 1, 2, 1, 3}, 1}),
    CaseName());

// Player 1 as a computer with a six and all in the yard: each figure enters
// about as often as the others, and the next throw follows 750 ms later.
TEST(ComputerChoice, EntersEachFigureAboutEquallyOften) {
  constexpr int kTurns = 2000;
  int entered[5] = {};
  for (std::uint32_t seed = 1; seed <= kTurns; ++seed) {
    SimTable table(seed);
    Game game(table);
    table.Attach(game);
    table.SetKinds(C, H, H, H);
    game.NewGame();
    table.LoadDie(6);
    table.Advance(2250);
    int which = 0;
    for (int f = 1; f <= 4; ++f) {
      if (game.State().figures[1][f] == 1) which = f;
    }
    ASSERT_NE(which, 0) << "seed " << seed;
    ++entered[which];
    ASSERT_EQ(table.DueAt(TimedStep::ComputerPressesDie), 3000);
  }
  for (int f = 1; f <= 4; ++f) {
    EXPECT_GT(entered[f], 410) << "figure " << f;
    EXPECT_LT(entered[f], 590) << "figure " << f;
  }
}

// A person throws for the computer before its press; the computer's release
// then works out the same options again and its choice moves on time.
TEST_F(RulesTest, PersonPressesDuringAComputerTurn) {
  table.LoadDie(6);
  NewGame(C, H, H, H);
  table.Advance(100);
  game.PressDie();
  table.Advance(100);
  game.ReleaseDie();
  ASSERT_EQ(game.State().options[1].target, 1);
  table.Advance(2049);
  EXPECT_EQ(table.CueTimes(Cue::DieRolls), Times{100});
  EXPECT_EQ(table.CueTimes(Cue::Six), (Times{200, 1250}));
  EXPECT_EQ(game.State().offTrackThrows, 2);
  EXPECT_EQ(table.CueTimes(Cue::Entry), Times{});
  table.Advance(1);
  EXPECT_EQ(table.CueTimes(Cue::Entry), Times{2250});
}

// A person clicks the computer's figure while its choice is pending: the move
// is made at once and the pending choice is dropped.
TEST_F(RulesTest, PersonMovesTheComputersFigure) {
  table.LoadDie(6);
  NewGame(C, H, H, H);
  table.Advance(1500);
  ASSERT_TRUE(table.IsArmed(TimedStep::ComputerChoosesMove));
  game.MoveFigure(1, 3);
  EXPECT_EQ(game.State().figures[1][3], 1);
  EXPECT_FALSE(table.IsArmed(TimedStep::ComputerChoosesMove));
  table.Advance(750);
  EXPECT_EQ(table.CueTimes(Cue::Entry), Times{1500});
  EXPECT_EQ(table.CueTimes(Cue::DieRolls), (Times{750, 2250}));
}

// New game stops neither the press nor the release already scheduled: they,
// and the steps they schedule, play for player 1 of the new game.
TEST_F(RulesTest, NewGameDuringAComputerTurn) {
  NewGame(H, C, H, H);
  for (int face : {1, 2, 3}) Throw(face);
  ASSERT_EQ(game.PlayerOnTurn(), 2);
  table.LoadDie(6);
  table.Advance(900);  // player 2's die is rolling
  ASSERT_TRUE(table.IsArmed(TimedStep::RollDie));
  game.NewGame();
  ASSERT_EQ(game.PlayerOnTurn(), 1);
  table.Advance(3000);
  int entered = 0;
  for (int f = 1; f <= 4; ++f) {
    entered += game.State().figures[1][f] == 1;
    EXPECT_EQ(game.State().figures[2][f], YardSlot(2, f));
  }
  EXPECT_EQ(entered, 1);
  EXPECT_EQ(game.PlayerOnTurn(), 1);  // the six keeps the turn with player 1
}

TEST_F(RulesTest, FinishedComputerSeatIsSkipped) {
  NewGame(H, C, H, H);
  OneStepFromHome(2);
  for (int face : {1, 2, 3}) Throw(face);
  const long long turnStart = table.Now();
  table.LoadDie(1);
  table.Advance(2250);
  ASSERT_EQ(table.placeMarkAt[1], 2);
  EXPECT_EQ(table.boxes[2].caption, "1");
  EXPECT_EQ(game.State().kindAtFinish[2], C);
  EXPECT_EQ(table.CueTimes(Cue::HomeColumn), Times{turnStart + 2250});
  for (int p : {3, 4, 1}) {
    ASSERT_EQ(game.PlayerOnTurn(), p);
    for (int face : {2, 3, 4}) Throw(face);
  }
  ASSERT_EQ(game.PlayerOnTurn(), 2);
  const int presses = Cues(Cue::DieRolls);
  table.Advance(1);
  EXPECT_EQ(game.PlayerOnTurn(), 3);
  EXPECT_EQ(Cues(Cue::DieRolls), presses);
  EXPECT_FALSE(table.IsArmed(TimedStep::ComputerPressesDie));
}

// A person makes the computer's last move and the game ends; the computer's
// pending choice then fires inside the open message and must simply end.
TEST_F(RulesTest, PendingChoiceAfterTheGameEndedDoesNothing) {
  table.LoadDie(1);
  NewGame(C, N, N, N);
  OneStepFromHome(1);
  table.gameOverOpenMs = 3000;
  table.Advance(1500);
  ASSERT_TRUE(table.IsArmed(TimedStep::ComputerChoosesMove));
  game.MoveFigure(1, 1);
  ASSERT_EQ(table.gameOverOpenedAt, Times{1500});
  EXPECT_FALSE(table.IsArmed(TimedStep::ComputerChoosesMove));
  EXPECT_GE(table.Now(), 4500);
  EXPECT_EQ(Cues(Cue::Refused), 0);
  EXPECT_EQ(table.placesGiven.size(), 1u);
  EXPECT_EQ(game.State().figures[1][1], -15);
}

}  // namespace
}  // namespace kavrone::test
