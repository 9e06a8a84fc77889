#pragma once

#include <cstdint>

#include "Table.h"

namespace kavrone {

// Position codes: 1..48 the ring; -(10p + f) the yard slot of figure f of
// player p; -(10p + 4 + k) home slot k of player p; 0 the nobody slot.
using Code = std::int16_t;

struct MoveOptionRecord {
  std::int16_t Target = 0;  // 0: this figure cannot move
  std::int16_t HitPlayer = 0;
  std::int16_t HitFigure = 0;
};

constexpr Code YardSlot(int player, int figure) { return static_cast<Code>(-(10 * player + figure)); }
constexpr Code HomeSlot(int player, int k) { return static_cast<Code>(-(10 * player + 4 + k)); }
constexpr Code EntrySquare(int player) { return static_cast<Code>(12 * player - 11); }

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
  // Set when the game-over message opens, cleared by New game: a finished
  // game takes no more throws.
  bool GameOver = false;

  // New game.
  void Button3Click();

  // The die.
  void Button1MouseDown();
  void Timer1Timer();
  void Button1MouseUp();

  // A click on a figure.
  void MoveFigure(int player, int figure);

  void NextTurn();

  // The computer's three steps.
  void Timer2Timer();
  void Timer3Timer();
  void Timer4Timer();

  // Delayed cues after a finish and after the end of the game.
  void Timer5Timer();
  void Timer6Timer();

  // Passes an empty seat.
  void Timer8Timer();

  // Tests on position codes.
  bool AllOffTrack(int player) const;
  bool Finished(int player) const;

 private:
  void WorkOutOptions();
  void StartTurn();

  Table& table_;
};

}  // namespace kavrone
