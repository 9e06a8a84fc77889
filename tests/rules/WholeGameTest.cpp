#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <set>
#include <vector>

#include "RulesFixture.h"

namespace kavrone::test {
namespace {

::testing::AssertionResult PlacesGivenOnce(const SimTable& table) {
  std::set<int> places, players;
  for (const auto& [place, player] : table.placesGiven) {
    places.insert(place);
    players.insert(player);
  }
  if (table.placesGiven.size() != 4 || places != std::set<int>{1, 2, 3, 4} ||
      players != std::set<int>{1, 2, 3, 4}) {
    return ::testing::AssertionFailure() << table.placesGiven.size() << " places given";
  }
  return ::testing::AssertionSuccess();
}

// Four people play to the end: the test presses and lets go of the die for
// them and clicks one of the figures that have an option.
std::string SeedName(const ::testing::TestParamInfo<std::uint32_t>& seed) {
  return "Seed" + std::to_string(seed.param);
}

class PeopleGame : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(PeopleGame, EndsWithEveryonePlaced) {
  SimTable table(GetParam());
  Game game(table);
  table.Attach(game);
  table.gameOverOpenMs = 5000;
  game.NewGame();
  std::mt19937 hand(GetParam());
  HomeWatch watch;
  int moves = 0;
  for (int throws = 0; throws < 100000 && table.gameOverOpenedAt.empty(); ++throws) {
    const int player = game.PlayerOnTurn();
    game.PressDie();
    table.Advance(std::uniform_int_distribution<int>(3, 60)(hand));
    game.ReleaseDie();
    if (game.MayThrow() || game.PlayerOnTurn() != player) continue;
    std::vector<int> movable;
    for (int f = 1; f <= 4; ++f) {
      if (game.State().options[f].target != 0) movable.push_back(f);
    }
    ASSERT_FALSE(movable.empty());
    game.MoveFigure(player, movable[hand() % movable.size()]);
    ++moves;
    ASSERT_TRUE(BoardIsSound(game)) << "after move " << moves;
    ASSERT_TRUE(watch.Check(game)) << "after move " << moves;
  }
  ASSERT_EQ(table.gameOverOpenedAt.size(), 1u);
  EXPECT_TRUE(PlacesGivenOnce(table));
  for (int p = 1; p <= 4; ++p) {
    EXPECT_TRUE(game.HasFinished(p));
    EXPECT_EQ(table.boxes[p].state, H);
    EXPECT_TRUE(table.boxes[p].enabled);
  }
  EXPECT_EQ(table.CueCount(Cue::GameOver), 1);
  EXPECT_EQ(table.CueCount(Cue::Refused), 0);
  EXPECT_FALSE(game.MayThrow());
}

INSTANTIATE_TEST_SUITE_P(Seeds, PeopleGame, ::testing::Range<std::uint32_t>(1, 9), SeedName);

// Four computer seats play whole games on the virtual clock, checked after every tick.
class ComputerGame : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(ComputerGame, EndsWithTheBoardSoundThroughout) {
  SimTable table(GetParam());
  Game game(table);
  table.Attach(game);
  table.SetKinds(C, C, C, C);
  game.NewGame();
  HomeWatch watch;
  long long ticks = 0;
  // The board as last checked: most ticks roll the die and move nothing,
  // and a board found sound stays so until a tick changes it.
  Code checked[5][5] = {};
  int turnChecked = 0;
  while (table.gameOverOpenedAt.empty() && ticks < 5'000'000) {
    ASSERT_TRUE(table.Step());
    ++ticks;
    if (turnChecked == game.PlayerOnTurn() &&
        std::memcmp(checked, game.State().figures, sizeof checked) == 0)
      continue;
    ASSERT_TRUE(BoardIsSound(game)) << "at " << table.Now() << " ms";
    ASSERT_TRUE(watch.Check(game)) << "at " << table.Now() << " ms";
    std::memcpy(checked, game.State().figures, sizeof checked);
    turnChecked = game.PlayerOnTurn();
  }
  ASSERT_EQ(table.gameOverOpenedAt.size(), 1u);
  EXPECT_TRUE(PlacesGivenOnce(table));
  for (int p = 1; p <= 4; ++p) {
    EXPECT_TRUE(game.HasFinished(p));
    EXPECT_EQ(table.boxes[p].state, C);
  }
  EXPECT_EQ(table.CueCount(Cue::Refused), 0);
  EXPECT_FALSE(table.waitCursor);
  // The finished game stays still: only the two tunes are left to play.
  table.Advance(10000);
  EXPECT_EQ(table.CueCount(Cue::GameOver), 1);
  EXPECT_EQ(table.placesGiven.size(), 4u);
}

INSTANTIATE_TEST_SUITE_P(Seeds, ComputerGame, ::testing::Range<std::uint32_t>(100, 140), SeedName);

}  // namespace
}  // namespace kavrone::test
