/*
 * Plays the die by hand against a simulated table and checks what a throw does to the turn. A
 * press starts the roll timer; a release stops it, takes whatever face shows and works out the
 * options from it. From there the turn goes one of three ways: an option waits for a move, the
 * same player throws again, or the turn passes after a pause. The table records cues, pauses and
 * the die's picture, so each test compares those records with the game's state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RulesFixture.h"

namespace kavrone::test {
namespace {

// Player 1's throws in one turn, with its figures where the case puts them.
struct ThrowCase {
  std::string name;
  std::vector<Code> figures;  // player 1's four codes
  std::vector<int> faces;
  // Stays 0 as well while a figure stands on the track, since only throws made with none there are
  // counted.
  int throwsCounted;  // ThrowCount after the last release (0 once the turn passed)
  bool optionsWait;
  int playerAfter;
  int failCues, sixCues, pauses;
};

// Without this GoogleTest would show a failing case as raw bytes.
void PrintTo(const ThrowCase& c, std::ostream* os) { *os << c.name; }

class ThreeThrows : public RulesTest, public ::testing::WithParamInterface<ThrowCase> {};

TEST_P(ThreeThrows, GiveThreeChancesOnlyWithNothingOnTheTrack) {
  const ThrowCase& c = GetParam();
  NewGame();
  for (int f = 1; f <= 4; ++f) Put(1, f, c.figures[static_cast<std::size_t>(f - 1)]);
  for (int face : c.faces) Throw(face);

  EXPECT_EQ(game.State().offTrackThrows, c.throwsCounted);
  EXPECT_EQ(game.PlayerOnTurn(), c.playerAfter);
  bool anyTarget = false;
  // A target in the home column is negative, so the test is for nonzero, not for above zero.
  for (int f = 1; f <= 4; ++f) anyTarget = anyTarget || game.State().options[f].target != 0;
  EXPECT_EQ(anyTarget, c.optionsWait);
  // Holds after a pass too: the options are then empty and the next player may throw.
  EXPECT_EQ(game.MayThrow(), !c.optionsWait);
  EXPECT_EQ(Cues(Cue::FailedThrow), c.failCues);
  EXPECT_EQ(Cues(Cue::Six), c.sixCues);
  EXPECT_EQ(table.pauses.size(), static_cast<std::size_t>(c.pauses));
}

// Player 1's yard codes run from -11 to -14 and its home codes from -15 to -18. Figures 2 and 4 of
// the second set are therefore home, which still leaves nothing on the track and keeps the three
// chances.
const std::vector<Code> kYard = {-11, -12, -13, -14};
const std::vector<Code> kHalfHome = {-11, -16, -13, -18};
const std::vector<Code> kOnTrack = {20, -12, -13, -14};

// In SixSecond the 2 is a miss and the 6 lets a yard figure enter, giving two counted throws, one
// fail cue and one six cue. In the last case 48 + 5 overshoots the four home slots and a 5 brings
// nobody in, so a single throw ends the turn.
INSTANTIATE_TEST_SUITE_P(
    Table, ThreeThrows,
    ::testing::Values(
        ThrowCase{"OneMiss", kYard, {3}, 1, false, 1, 1, 0, 0},
        ThrowCase{"TwoMisses", kYard, {3, 5}, 2, false, 1, 2, 0, 0},
        ThrowCase{"ThreeMissesPass", kYard, {3, 5, 1}, 0, false, 2, 3, 0, 1},
        ThrowCase{"SixFirst", kYard, {6}, 1, true, 1, 0, 1, 0},
        ThrowCase{"SixSecond", kYard, {2, 6}, 2, true, 1, 1, 1, 0},
        ThrowCase{"SixThird", kYard, {4, 5, 6}, 3, true, 1, 2, 1, 0},
        ThrowCase{"HomeAndYardMixThreeMisses", kHalfHome, {1, 2, 4}, 0, false, 2, 3, 0, 1},
        ThrowCase{"HomeAndYardMixSix", kHalfHome, {5, 6}, 2, true, 1, 1, 1, 0},
        ThrowCase{"OnTrackOneThrowMoves", kOnTrack, {3}, 0, true, 1, 0, 0, 0},
        ThrowCase{"OnTrackOneThrowNoMovePasses", {48, -12, -13, -14}, {5}, 0, false, 2, 1, 0, 1}),
    CaseName());

TEST_F(RulesTest, PressRollsAndTicksShowFaces) {
  NewGame();
  table.Script({4, 2});
  game.PressDie();
  EXPECT_FALSE(game.MayThrow());
  EXPECT_TRUE(table.IsArmed(TimedStep::RollDie));
  EXPECT_EQ(table.reseeds, 1);
  EXPECT_EQ(Cues(Cue::DieRolls), 1);
  // Time enough for the roll to reach the second scripted value, which is the face left showing.
  table.Advance(6);
  EXPECT_EQ(game.Face(), 2);
  EXPECT_EQ(table.dieText, "2");
  EXPECT_EQ(table.dieFace, 2);
  game.ReleaseDie();
  EXPECT_FALSE(table.IsArmed(TimedStep::RollDie));
  EXPECT_EQ(table.dieRepaints, 1);
}

// Let go before the first tick: the die stays blank and the throw is a 0.
TEST_F(RulesTest, ThrowOfZeroWithAllInYardIsAMiss) {
  NewGame();
  game.PressDie();
  game.ReleaseDie();
  EXPECT_EQ(game.Face(), 0);
  EXPECT_EQ(table.dieFace, 0);
  EXPECT_EQ(table.dieText, "-");
  EXPECT_EQ(game.State().offTrackThrows, 1);
  EXPECT_TRUE(game.MayThrow());
  EXPECT_EQ(Cues(Cue::FailedThrow), 1);
}

TEST_F(RulesTest, ThrowOfZeroWithAFigureOnTheTrackPassesTheTurn) {
  NewGame();
  Put(1, 2, 30);
  game.PressDie();
  game.ReleaseDie();
  for (int f = 1; f <= 4; ++f) EXPECT_EQ(game.State().options[f].target, 0);
  // 30 + 0 is the figure's own square, so the record names player 1 as its occupant while the
  // target stays 0. It is read after the turn has passed, so passing must not wipe the options.
  EXPECT_EQ(game.State().options[2].capturedPlayer, 1);  // the figure found itself
  EXPECT_EQ(Cues(Cue::FailedThrow), 1);
  EXPECT_EQ(table.pauses.size(), 1u);
  EXPECT_EQ(game.PlayerOnTurn(), 2);
}

// After a miss, a release before the next roll ticks repeats the missed face.
TEST_F(RulesTest, ReleaseBeforeTickRepeatsTheMiss) {
  NewGame();
  Throw(4);
  game.PressDie();
  game.ReleaseDie();
  // A press does not blank the die within a turn, so the old 4 is still there to be taken and
  // counts as a second throw.
  EXPECT_EQ(game.Face(), 4);
  EXPECT_EQ(game.State().offTrackThrows, 2);
  EXPECT_EQ(Cues(Cue::FailedThrow), 2);
}

// With options waiting the die does not roll; a release works them out again.
TEST_F(RulesTest, PressWhileOptionsWaitOnlyMovesTheFocus) {
  NewGame();
  Throw(6);
  const GameState before = game.State();
  const int focus = table.focusCount;
  game.PressDie();
  EXPECT_EQ(table.focusCount, focus + 1);
  EXPECT_FALSE(table.IsArmed(TimedStep::RollDie));
  EXPECT_EQ(Cues(Cue::DieRolls), 1);
  table.Advance(30);
  game.ReleaseDie();
  EXPECT_EQ(Cues(Cue::Six), 2);
  // The release counts as another throw although nothing rolled: the face is still 6, so the six
  // cue sounds again and the count goes from 1 to 2.
  EXPECT_EQ(game.State().offTrackThrows, 2);
  for (int f = 1; f <= 4; ++f) EXPECT_EQ(game.State().options[f].target, before.options[f].target);
  EXPECT_FALSE(game.MayThrow());
}

// A six that moves nothing sounds, fails, and the same player throws again.
TEST_F(RulesTest, SixWithoutOptionKeepsTheTurn) {
  NewGame();
  // 47 + 6 goes one step past the last home slot, and with the other three home there is no yard
  // figure for the six to bring in.
  Put(1, 1, 47);
  for (int f = 2; f <= 4; ++f) Put(1, f, HomeSlot(1, f));
  Throw(6);
  ASSERT_EQ(table.cues.size(), 3u);
  EXPECT_EQ(table.cues[1].cue, Cue::Six);
  EXPECT_EQ(table.cues[2].cue, Cue::FailedThrow);
  EXPECT_EQ(table.pauses.size(), 1u);
  EXPECT_EQ(game.PlayerOnTurn(), 1);
  EXPECT_TRUE(game.MayThrow());
  // Keeping the turn starts it afresh with a blank die, unlike a miss among the three chances,
  // which leaves its face showing.
  EXPECT_EQ(game.Face(), 0);
}

}  // namespace
}  // namespace kavrone::test
