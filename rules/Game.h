#pragma once

#include <cstdint>

#include "GameView.h"
#include "Position.h"
#include "Table.h"

namespace kavrone {

// What a throw offers one figure of the player on turn: where it would go,
// and whose figure stands there to be captured. The captured figure is kept
// when the target is cleared: the computer weighs the records as they stand.
struct MoveOption {
  Code target = 0;  // 0: this figure cannot move
  std::int16_t capturedPlayer = 0;
  std::int16_t capturedFigure = 0;
  friend bool operator==(const MoveOption&, const MoveOption&) = default;
};

// Everything the rules keep of the running game, as one value.
struct GameState {
  // [player 0..4][figure 0..4]; row and column 0 are the nobody slot.
  Code figures[5][5] = {};
  // [1..4] by figure of the player on turn: what the last throw offers.
  MoveOption options[5] = {};
  std::uint8_t face = 0;  // 0 until the die shows a face in this turn
  std::uint8_t playerOnTurn = 0;
  // Throws in this turn while every figure of the player is off the track.
  std::uint8_t offTrackThrows = 0;
  bool mayThrow = false;
  // Set when the game-over message opens, cleared by a new game: a finished
  // game takes no more throws.
  bool over = false;
  // [1..4] the kind a seat had when its player finished; it comes back when
  // the game ends.
  PlayerKind kindAtFinish[5] = {};
  ThrowOutcome lastThrow = ThrowOutcome::None;

  friend bool operator==(const GameState&, const GameState&) = default;
};

// The one running game. The window owns one and forwards its events here;
// everything the game shows or plays goes out through the Table.
class Game : public GameView {
 public:
  explicit Game(Table& table) : table_(table) {}

  // Every figure back to its yard; seat kinds stay; player 1 begins.
  void NewGame();

  // A person holds the die down, it rolls, they let go.
  void PressDie();
  void RollDie();
  void ReleaseDie();

  // A click on a figure.
  void MoveFigure(int player, int figure);

  void NextTurn();

  // A computer seat's turn: it presses, lets go, then picks a move.
  void ComputerPressesDie();
  void ComputerReleasesDie();
  void ComputerChoosesMove();

  // Tunes that come a while after a finish and after the end of the game.
  void PlayWinnerTune();
  void PlayClosingTune();

  void PassEmptySeat();

  // Runs the step whose delay has passed. Starting the music is the
  // window's business, not the rules'.
  void RunStep(TimedStep step);

  // The whole state, to read it at once or to set up a position.
  const GameState& State() const { return state_; }
  void Load(const GameState& state) { state_ = state; }

  // GameView
  int PlayerOnTurn() const override { return state_.playerOnTurn; }
  int Face() const override { return state_.face; }
  bool MayThrow() const override { return state_.mayThrow; }
  bool Rolling() const override { return table_.IsArmed(TimedStep::RollDie); }
  bool PassingEmptySeat() const override { return table_.IsArmed(TimedStep::PassEmptySeat); }
  bool IsOver() const override { return state_.over; }
  Position Where(int player, int figure) const override;
  FigureMove MoveOf(int player, int figure) const override;
  int ThrowsLeft() const override;
  ThrowOutcome LastThrow() const override { return state_.lastThrow; }
  bool HasFinished(int player) const override;

 private:
  void WorkOutOptions();
  void StartTurn();
  void TakePlace(int player);
  void EndGame();
  // Every figure of the player in the yard or the home column.
  bool EveryFigureOffTrack(int player) const;

  Table& table_;
  GameState state_;
};

}  // namespace kavrone
