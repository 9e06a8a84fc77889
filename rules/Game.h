#pragma once

#include <cstdint>

#include "Position.h"
#include "Table.h"

namespace kavrone {

// What a throw offers one figure: where it would go, and whose figure it
// would capture there.
struct MoveOptionRecord {
  Code Target = 0;  // 0: this figure cannot move
  std::int16_t HitPlayer = 0;
  std::int16_t HitFigure = 0;
};

// The one running game. The window owns one and forwards its events here;
// everything the game shows or plays goes out through the Table.
class Game {
 public:
  explicit Game(Table& table) : table_(table) {}

  // [player 0..4][figure 0..4]; row and column 0 are the nobody slot.
  Code FigurePos[5][5] = {};
  MoveOptionRecord MoveOption[5] = {};  // [1..4] by figure of the player on turn
  std::uint8_t DieValue = 0;
  std::uint8_t CurrentPlayer = 0;
  std::uint8_t ThrowCount = 0;
  bool CanThrow = false;
  PlayerKind SavedBoxState[5] = {};  // [1..4]
  // Set when the game-over message opens, cleared by a new game: a finished
  // game takes no more throws.
  bool GameOver = false;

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

  // Tests on position codes.
  bool AllOffTrack(int player) const;
  bool Finished(int player) const;

 private:
  void WorkOutOptions();
  void StartTurn();

  Table& table_;
};

}  // namespace kavrone
