#pragma once

#include <cstdint>

#include "Position.h"

namespace kavrone {

// The kind of a move, which also names its cue.
enum class MoveKind : std::uint8_t {
  None,        // the click is refused
  Entry,       // out of the yard onto the entry square
  HomeColumn,  // into the home column
  Capture,     // along the ring onto another player's figure
  Plain,       // along the ring
};

// What a click on a figure would do now.
struct FigureMove {
  MoveKind kind = MoveKind::None;
  Position to{0};
  // The figure sent back to its yard; 0 and 0 when nobody is captured.
  int capturedPlayer = 0;
  int capturedFigure = 0;
  friend bool operator==(const FigureMove&, const FigureMove&) = default;
};

// What the last release of the die came to in this turn.
enum class ThrowOutcome : std::uint8_t {
  None,         // no throw yet this turn
  ThrowAgain,   // no six with every figure off the track: another throw
  ThreeFailed,  // the third throw without a six: the turn passes
  NoMove,       // no figure can move: the turn passes, a six keeps it
  CanMove,      // some figure can move: a click or the computer chooses
};

// The running game as those who show it read it, in the game's words. It
// changes only through the game's own actions.
class GameView {
 public:
  virtual ~GameView() = default;

  // 1..4; 0 before the first game.
  virtual int PlayerOnTurn() const = 0;
  // The die's face: 0 from the start of a turn until it first shows one.
  virtual int Face() const = 0;
  // Whether the player on turn may press the die now.
  virtual bool MayThrow() const = 0;
  // The die rolls: pressed and not yet let go.
  virtual bool Rolling() const = 0;
  // An empty seat's turn, about to be passed on.
  virtual bool PassingEmptySeat() const = 0;
  // From the game-over message until a new game.
  virtual bool IsOver() const = 0;
  virtual Position Where(int player, int figure) const = 0;
  virtual FigureMove MoveOf(int player, int figure) const = 0;
  // The throws the player on turn still has before the turn passes: up to
  // three with every figure off the track, else one until it is thrown.
  virtual int ThrowsLeft() const = 0;
  virtual ThrowOutcome LastThrow() const = 0;
  // All four figures in the home column.
  virtual bool HasFinished(int player) const = 0;
};

}  // namespace kavrone
