#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "RulesFixture.h"

namespace kavrone::test {
namespace {

TEST_F(RulesTest, NewGameSetsUpTheBoard) {
  table.SetSeatCaption(2, "3");  // a place number left from an earlier game
  NewGame(H, C, N, H);
  for (int p = 1; p <= 4; ++p) {
    for (int f = 1; f <= 4; ++f) EXPECT_EQ(game.State().figures[p][f], -(10 * p + f));
    EXPECT_EQ(game.State().options[p].target, 0);
    EXPECT_TRUE(table.SeatEnabled(p));
    EXPECT_EQ(table.placeMarkAt[p], 0);
  }
  ASSERT_EQ(table.placements.size(), 16u);
  EXPECT_EQ(table.placements.front().code, -11);
  EXPECT_EQ(table.placements.back().code, -44);
  EXPECT_EQ(game.PlayerOnTurn(), 1);
  EXPECT_EQ(game.Face(), 0);
  EXPECT_TRUE(game.MayThrow());
  EXPECT_EQ(table.dieFace, 0);
  EXPECT_EQ(table.dieText, "-");
  EXPECT_TRUE(table.turnMarkerShown);
  EXPECT_EQ(table.turnMarkerPlayer, 1);
  EXPECT_EQ(table.boxes[2].caption, "Computer");
  EXPECT_FALSE(table.waitCursor);
  EXPECT_TRUE(table.cues.empty());
}

TEST_F(RulesTest, MoveWithASixKeepsTheTurnAndOtherFacesPassIt) {
  NewGame();
  Throw(6);
  game.MoveFigure(1, 2);
  EXPECT_EQ(game.State().figures[1][2], 1);
  EXPECT_EQ(game.PlayerOnTurn(), 1);
  EXPECT_EQ(table.seatRepaints, 1);  // only New game moved the marker
  Throw(4);
  game.MoveFigure(1, 2);
  EXPECT_EQ(game.State().figures[1][2], 5);
  EXPECT_EQ(game.PlayerOnTurn(), 2);
  EXPECT_EQ(table.turnMarkerPlayer, 2);
}

TEST_F(RulesTest, MoveCuesAndCapture) {
  NewGame();
  Put(2, 4, 1);  // on player 1's entry square
  Put(3, 1, 10);
  Throw(6);
  game.MoveFigure(1, 3);  // entering onto a figure plays the entry cue
  EXPECT_EQ(LastCue(), Cue::Entry);
  EXPECT_EQ(game.State().figures[2][4], -24);
  EXPECT_EQ(game.State().figures[1][3], 1);
  ASSERT_GE(table.placements.size(), 2u);
  EXPECT_EQ(table.placements[table.placements.size() - 2].player, 2);
  Throw(6);
  game.MoveFigure(1, 3);
  EXPECT_EQ(LastCue(), Cue::PlainMove);
  EXPECT_EQ(table.placements[table.placements.size() - 2].player, 0);  // the nobody slot
  Throw(3);
  game.MoveFigure(1, 3);
  EXPECT_EQ(LastCue(), Cue::Capture);
  EXPECT_EQ(game.State().figures[3][1], -31);
  EXPECT_EQ(game.State().figures[1][3], 10);
  EXPECT_EQ(game.State().figures[2][4], -24);
}

// Player 1 is a player like any other: their figure captured is a capture.
TEST_F(RulesTest, CapturingPlayerOnesFigurePlaysTheCaptureCue) {
  NewGame();
  Put(2, 1, 20);
  Put(1, 1, 23);
  ChangeState(game, [](GameState& s) { s.playerOnTurn = 2; });
  Throw(3);
  ASSERT_EQ(game.MoveOf(2, 1).kind, MoveKind::Capture);
  game.MoveFigure(2, 1);
  EXPECT_EQ(LastCue(), Cue::Capture);
  EXPECT_EQ(game.State().figures[1][1], -11);
  EXPECT_EQ(game.State().figures[2][1], 23);
}

// What a click would do, as the view tells it, is what the click then does.
TEST_F(RulesTest, TheViewTellsWhatAClickWouldDo) {
  NewGame();
  Put(1, 1, 46);  // a 3 takes it into home slot 1
  Put(1, 2, 10);
  Put(3, 1, 13);  // 10 + 3 lands on it
  Throw(3);
  EXPECT_EQ(game.MoveOf(1, 1), (FigureMove{MoveKind::HomeColumn, Position::InHomeColumn(1, 1)}));
  EXPECT_EQ(game.MoveOf(1, 2), (FigureMove{MoveKind::Capture, Position::OnRing(13), 3, 1}));
  EXPECT_EQ(game.MoveOf(1, 3).kind, MoveKind::None);  // a yard figure needs a six
  EXPECT_EQ(game.MoveOf(2, 1).kind, MoveKind::None);  // not on turn
  EXPECT_EQ(game.MoveOf(1, 0).kind, MoveKind::None);
  EXPECT_EQ(game.LastThrow(), ThrowOutcome::CanMove);
  EXPECT_EQ(game.ThrowsLeft(), 0);
  game.MoveFigure(1, 2);
  EXPECT_EQ(LastCue(), Cue::Capture);
  Put(2, 1, 5);
  Put(2, 2, 1);
  ChangeState(game, [](GameState& s) {
    s.playerOnTurn = 1;
    s.mayThrow = true;
  });
  Throw(6);
  // Entering onto a figure is an entry that captures.
  EXPECT_EQ(game.MoveOf(1, 3), (FigureMove{MoveKind::Entry, Position::OnRing(1), 2, 2}));
}

// The outcome of each release, which is what a player is told.
TEST_F(RulesTest, TheViewTellsWhatEachThrowCameTo) {
  NewGame(H, H, N, N);
  EXPECT_EQ(game.LastThrow(), ThrowOutcome::None);
  EXPECT_EQ(game.ThrowsLeft(), 3);
  Throw(2);
  EXPECT_EQ(game.LastThrow(), ThrowOutcome::ThrowAgain);
  EXPECT_EQ(game.ThrowsLeft(), 2);
  Throw(2);
  EXPECT_EQ(game.LastThrow(), ThrowOutcome::ThrowAgain);
  EXPECT_EQ(game.ThrowsLeft(), 1);
  // The third failed throw passes the turn: what it came to is told as it
  // sounds, before the next turn begins.
  std::optional<ThrowOutcome> atTheCue;
  table.onCue = [&](Cue cue) {
    if (cue == Cue::FailedThrow) atTheCue = game.LastThrow();
  };
  Throw(2);
  EXPECT_EQ(atTheCue, ThrowOutcome::ThreeFailed);
  EXPECT_EQ(game.PlayerOnTurn(), 2);
  EXPECT_EQ(game.LastThrow(), ThrowOutcome::None);
  // With a figure on the track one throw is all; a 5 takes green's last
  // figure past the end of its home column.
  ChangeState(game, [](GameState& s) {
    s.figures[2][1] = 12;
    s.figures[2][2] = HomeSlot(2, 1);
    s.figures[2][3] = HomeSlot(2, 2);
    s.figures[2][4] = HomeSlot(2, 3);
  });
  EXPECT_EQ(game.ThrowsLeft(), 1);
  atTheCue.reset();
  Throw(5);
  EXPECT_EQ(atTheCue, ThrowOutcome::NoMove);
}

// A finisher gets its place, and no extra turn for its last six.
TEST_F(RulesTest, FinishingWithASixPassesTheTurn) {
  NewGame();
  Put(1, 1, 43);
  for (int f = 2; f <= 4; ++f) Put(1, f, HomeSlot(1, f));
  Throw(6);
  const long long at = table.Now();
  game.MoveFigure(1, 1);
  EXPECT_EQ(LastCue(), Cue::HomeColumn);
  EXPECT_EQ(game.State().figures[1][1], -15);
  EXPECT_EQ(game.PlayerOnTurn(), 2);
  EXPECT_EQ(table.boxes[1].state, N);
  EXPECT_FALSE(table.boxes[1].enabled);
  EXPECT_EQ(table.boxes[1].caption, "1");
  EXPECT_EQ(game.State().kindAtFinish[1], H);
  EXPECT_EQ(table.placeMarkAt[1], 1);
  table.Advance(1500);
  EXPECT_EQ(table.CueTimes(Cue::Winner), std::vector<long long>{at + 1500});
}

// An empty seat's turn plays nothing and leaves the die blank for the next.
TEST_F(RulesTest, EmptySeatLeavesNoDieValue) {
  NewGame(H, N, H, H);
  Put(1, 1, 5);
  Throw(6);
  game.MoveFigure(1, 1);
  Throw(2);
  game.MoveFigure(1, 1);
  ASSERT_EQ(game.PlayerOnTurn(), 2);
  const std::size_t cues = table.cues.size();
  table.Advance(1);
  EXPECT_EQ(game.PlayerOnTurn(), 3);
  EXPECT_EQ(game.Face(), 0);
  EXPECT_EQ(table.dieText, "-");
  EXPECT_EQ(table.cues.size(), cues);
  EXPECT_FALSE(table.IsArmed(TimedStep::PassEmptySeat));
}

// The place is the number of disabled boxes, whatever the order of finishing.
class FinishOrder : public RulesTest, public ::testing::WithParamInterface<std::vector<int>> {};

TEST_P(FinishOrder, GivesPlacesByCount) {
  NewGame();
  const std::vector<int>& order = GetParam();
  for (std::size_t i = 0; i < order.size(); ++i) {
    const int p = order[i];
    const int place = static_cast<int>(i) + 1;
    FinishNow(p);
    EXPECT_EQ(table.placeMarkAt[place], p) << "place " << place;
    if (i + 1 < order.size()) {
      EXPECT_EQ(table.boxes[p].caption, std::to_string(place));
      EXPECT_TRUE(table.gameOverOpenedAt.empty());
    }
  }
  EXPECT_EQ(table.gameOverOpenedAt.size(), 1u);
  EXPECT_EQ(table.placesGiven.size(), 4u);
}

INSTANTIATE_TEST_SUITE_P(Orders, FinishOrder,
                         ::testing::Values(std::vector<int>{3, 1, 4, 2},
                                           std::vector<int>{1, 2, 3, 4},
                                           std::vector<int>{4, 3, 2, 1},
                                           std::vector<int>{2, 4, 1, 3}),
                         [](const ::testing::TestParamInfo<std::vector<int>>& order) {
                           std::string name = "Seats";
                           for (int p : order.param) name += std::to_string(p);
                           return name;
                         });

TEST_F(RulesTest, SecondFinisherGetsMarkTwo) {
  NewGame();
  FinishNow(1);
  FinishNow(3);
  EXPECT_EQ(table.placeMarkAt[2], 3);
  EXPECT_EQ(table.boxes[3].caption, "2");
  EXPECT_EQ(game.PlayerOnTurn(), 4);
}

// Two people, two empty seats: the game ends only when both have finished,
// and every box then shows the kind it was saved with, also from an earlier game.
TEST_F(RulesTest, GameEndRestoresSavedKinds) {
  NewGame(N, N, N, H);
  FinishNow(4);
  ASSERT_EQ(table.gameOverOpenedAt.size(), 1u);
  EXPECT_EQ(table.boxes[4].state, H);
  table.Advance(5000);  // the tunes of the first game have played

  NewGame(H, C, N, N);
  table.gameOverOpenMs = 5000;
  FinishNow(1);
  EXPECT_EQ(table.gameOverOpenedAt.size(), 1u);
  const long long lastFinish = table.Now();
  FinishNow(2);
  ASSERT_EQ(table.gameOverOpenedAt.size(), 2u);
  const long long opened = table.gameOverOpenedAt.back();
  EXPECT_EQ(table.placeMarkAt[1], 1);
  EXPECT_EQ(table.placeMarkAt[2], 2);

  const PlayerKind expected[5] = {N, H, C, N, H};
  const char* captions[5] = {"", "Human", "Computer", "Nobody", "Human"};
  for (int p = 1; p <= 4; ++p) {
    EXPECT_EQ(table.boxes[p].state, expected[p]) << "seat " << p;
    EXPECT_TRUE(table.boxes[p].enabled);
    EXPECT_EQ(table.boxes[p].caption, captions[p]);
  }
  EXPECT_FALSE(game.MayThrow());
  EXPECT_TRUE(game.IsOver());
  EXPECT_FALSE(table.turnMarkerShown);
  EXPECT_FALSE(table.waitCursor);
  // The tunes play while the message is still open.
  EXPECT_EQ(LastOf(table.CueTimes(Cue::Winner)), lastFinish + 1500);
  EXPECT_EQ(LastOf(table.CueTimes(Cue::GameOver)), opened + 4100);
  EXPECT_EQ(table.CueCount(Cue::Winner),
            2);  // one for each game: two finishes 3 ms apart sound once
}

TEST_F(RulesTest, AllSeatsEmptyPassForever) {
  NewGame(N, N, N, N);
  table.Advance(1000);
  EXPECT_TRUE(table.gameOverOpenedAt.empty());
  EXPECT_TRUE(table.cues.empty());
  EXPECT_GE(table.seatRepaints, 1000);
  EXPECT_TRUE(table.IsArmed(TimedStep::PassEmptySeat));
  table.SetSeatKind(3, H);
  table.Advance(4);
  EXPECT_EQ(game.PlayerOnTurn(), 3);
  EXPECT_FALSE(table.IsArmed(TimedStep::PassEmptySeat));
  EXPECT_TRUE(game.MayThrow());
}

// Refused clicks: cue 3 and nothing else.
struct RefusedCase {
  std::string name;
  std::function<void(RulesTest&, Game&, SimTable&)> setup;
  int player, figure;
};
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class RefusedClick : public RulesTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedClick, ChangesNothing) {
  NewGame();
  GetParam().setup(*this, game, table);
  const GameState before = game.State();
  const std::size_t placed = table.placements.size();
  const std::size_t cues = table.cues.size();
  game.MoveFigure(GetParam().player, GetParam().figure);
  EXPECT_TRUE(game.State() == before);
  EXPECT_EQ(table.placements.size(), placed);
  ASSERT_EQ(table.cues.size(), cues + 1);
  EXPECT_EQ(LastCue(), Cue::Refused);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedClick,
    ::testing::Values(RefusedCase{"BeforeTheThrow", [](RulesTest&, Game&, SimTable&) {}, 1, 1},
                      RefusedCase{"WhileRolling",
                                  [](RulesTest&, Game& g, SimTable& tbl) {
                                    g.PressDie();
                                    tbl.Advance(9);
                                  },
                                  1, 1},
                      RefusedCase{"OtherPlayersFigureThatWouldBeCaptured",
                                  [](RulesTest& r, Game& g, SimTable&) {
                                    r.Put(2, 1, 1);
                                    r.Throw(6);
                                    EXPECT_EQ(g.State().options[1].capturedPlayer, 2);
                                  },
                                  2, 1},
                      RefusedCase{"FigureInAHomeSlot",
                                  [](RulesTest& r, Game&, SimTable&) {
                                    r.Put(1, 2, -16);
                                    r.Put(1, 1, 20);
                                    r.Throw(3);
                                  },
                                  1, 2},
                      RefusedCase{"SecondClickAfterAMove",
                                  [](RulesTest& r, Game& g, SimTable&) {
                                    r.Throw(6);
                                    g.MoveFigure(1, 1);
                                  },
                                  1, 1}),
    CaseName());

TEST_F(RulesTest, NewGameMidGameKeepsKindsButNotFinishers) {
  NewGame(H, C, H, H);
  FinishNow(3);
  Put(1, 1, 17);
  ChangeState(game, [](GameState& s) {
    s.playerOnTurn = 4;
    s.mayThrow = true;
  });
  Throw(6);  // options wait, the die shows a six
  NewGame(table.boxes[1].state, table.boxes[2].state, table.boxes[3].state, table.boxes[4].state);
  EXPECT_EQ(game.PlayerOnTurn(), 1);
  EXPECT_EQ(table.boxes[2].state, C);
  EXPECT_EQ(table.boxes[3].state, N);
  EXPECT_EQ(table.boxes[3].caption, "Nobody");
  EXPECT_TRUE(table.boxes[3].enabled);
  EXPECT_EQ(table.placeMarkAt[1], 0);
  // The options of the abandoned throw are gone: player 1's click is refused.
  game.MoveFigure(1, 1);
  EXPECT_EQ(LastCue(), Cue::Refused);
  EXPECT_EQ(game.State().figures[1][1], -11);
}

TEST_F(RulesTest, NewGameWhileOptionsWaitRefusesTheFirstClick) {
  NewGame();
  Throw(6);
  ASSERT_NE(game.State().options[1].target, 0);
  game.NewGame();
  EXPECT_TRUE(game.MayThrow());
  game.MoveFigure(1, 1);
  EXPECT_EQ(LastCue(), Cue::Refused);
  EXPECT_EQ(game.State().figures[1][1], -11);
}

// What a person does during the pause is handled after it, for the next seat.
TEST_F(RulesTest, InputDuringThePauseMeetsTheNewTurn) {
  NewGame(H, C, H, H);
  Put(1, 1, 48);
  Throw(5);  // nothing can move: cue 9, the pause, then player 2
  ASSERT_EQ(table.pauses.size(), 1u);
  const long long after = table.Now();
  EXPECT_EQ(after, table.pauses[0] + 750);
  game.MoveFigure(1, 1);  // the click made during the pause
  EXPECT_EQ(LastCue(), Cue::Refused);
  Throw(6);  // the press made during the pause throws for player 2
  EXPECT_EQ(game.PlayerOnTurn(), 2);
  EXPECT_EQ(game.State().options[1].target, 13);
  EXPECT_EQ(table.DueAt(TimedStep::ComputerPressesDie), after + 750);
}

// Once the game is over the die does nothing until New game.
TEST_F(RulesTest, DieIsDeadAfterTheGameEnds) {
  NewGame(H, N, N, N);
  FinishNow(1);
  ASSERT_EQ(table.gameOverOpenedAt.size(), 1u);
  const GameState before = game.State();
  const std::size_t placed = table.placesGiven.size();
  const std::size_t cues = table.cues.size();
  game.PressDie();
  table.Advance(50);
  game.ReleaseDie();
  EXPECT_TRUE(game.State() == before);
  EXPECT_EQ(table.gameOverOpenedAt.size(), 1u);
  EXPECT_EQ(table.placesGiven.size(), placed);
  EXPECT_EQ(table.boxes[1].state, H);
  EXPECT_TRUE(table.boxes[1].enabled);
  EXPECT_EQ(table.boxes[1].caption, "Human");
  EXPECT_EQ(table.cues.size(), cues);

  game.NewGame();
  EXPECT_FALSE(game.IsOver());
  Throw(6);
  EXPECT_EQ(game.State().options[1].target, 1);
}

}  // namespace
}  // namespace kavrone::test
