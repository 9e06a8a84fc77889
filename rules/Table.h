#pragma once

#include <cstdint>
#include <string>

#include "Cues.h"
#include "Position.h"
#include "TimedSteps.h"

namespace kavrone {

// The kind of a seat is the state of its box: unchecked, checked or grayed.
enum class PlayerKind : std::uint8_t { Nobody = 0, Human = 1, Computer = 2 };

// What the rules ask of the window around them. The real window implements it
// with Qt widgets and timers; the tests implement it on a virtual clock.
class Table {
 public:
  virtual ~Table() = default;

  // Moves the picture of figure (player, figure) to the square of `code`.
  // A code without a square leaves the picture where it stands.
  virtual void PlaceFigure(int player, int figure, Code code) = 0;

  // The die: face 0 is the blank die, 1..6 the faces.
  virtual void ShowDieFace(int face) = 0;
  virtual void RepaintDie() = 0;
  // The caption of the focus holder and the hint of the die ("-" or the face).
  virtual void SetDieText(const std::string& text) = 0;
  // Keyboard focus to the invisible focus holder.
  virtual void FocusDie() = 0;

  // Seat boxes, players 1..4. Setting a box to another kind runs its
  // change handler before returning; setting it to its own kind does nothing.
  virtual PlayerKind SeatKind(int player) const = 0;
  virtual void SetSeatKind(int player, PlayerKind kind) = 0;
  virtual bool SeatEnabled(int player) const = 0;
  virtual void EnableSeat(int player, bool enabled) = 0;
  virtual void SetSeatCaption(int player, const std::string& caption) = 0;
  virtual void RepaintSeats() = 0;
  // Every box shows its kind in the current language.
  virtual void RefreshKindCaptions() = 0;

  // The turn marker stands at a player's yard; place marks 1..4 at a finisher's.
  virtual void MoveTurnMarker(int player) = 0;
  virtual void ShowTurnMarker(bool shown) = 0;
  virtual void ShowPlaceMark(int place, int player) = 0;
  virtual void HidePlaceMarks() = 0;

  // true: the wait cursor over the whole window; false: every control's own.
  virtual void SetWaitCursor(bool wait) = 0;

  // A step runs once its delay after it was armed. Arming an armed step does
  // not restart its delay; disarming and arming again starts a full delay.
  virtual void Arm(TimedStep step) = 0;
  virtual void Disarm(TimedStep step) = 0;
  virtual bool IsArmed(TimedStep step) const = 0;

  // Holds everything for `ms`: no drawing, no input, no timed step.
  virtual void Pause(int ms) = 0;
  // The modal game-over message in the current language; timed steps still
  // run while it is open. Returns when the player closes it.
  virtual void ShowGameOver() = 0;

  // Starts a sound and returns at once.
  virtual void PlayCue(Cue cue) = 0;

  // The random source: reseeded from a clock at each press that starts a roll.
  virtual void ReseedRandom() = 0;
  // A uniformly distributed integer in [low, high].
  virtual int RandomInt(int low, int high) = 0;
};

}  // namespace kavrone
