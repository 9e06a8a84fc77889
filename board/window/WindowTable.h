#pragma once

#include <QString>
#include <QTimer>
#include <array>
#include <functional>
#include <random>

#include "BoardControls.h"
#include "SeatBoxes.h"
#include "Sound.h"
#include "Table.h"
#include "TableEvents.h"

namespace kavrone {

// The resolution of an ordinary desktop timer, in milliseconds.
inline constexpr int kDesktopTimerResolutionMs = 16;

// How long a step waits on the window: the rules' own delay, but an empty
// seat passes the turn on at an ordinary desktop timer's resolution, where a
// timer of 1 ms ticks anyway. No player can tell the two apart. The die
// rolls at its own pace: a held die is the game at play, not at rest.
constexpr int WindowDelayOf(TimedStep step) {
  return step == TimedStep::PassEmptySeat && DelayOf(step) < kDesktopTimerResolutionMs
             ? kDesktopTimerResolutionMs
             : DelayOf(step);
}

// While no seat is left to play, the turn goes round the empty table for as
// long as nobody takes a seat, the turn marker moving at every pass. At rest,
// with no die rolling and no computer's step still to come, it goes round at
// a walking pace: sixty passes a second would keep a core busy for a screen
// where nobody plays, and the marker would only flicker. Whatever sets the
// table going again (a seat given to a person or to the computer, a press on
// the die, a computer's step left from before) brings back the desktop
// timer's pace at once, also for a pass already waiting, and the turn runs
// on as it always did.
inline constexpr int kEmptyTablePassMs = 1000;

// The steps of a turn at play: the die rolling and the computer's steps.
constexpr bool IsPlayStep(TimedStep step) {
  return step == TimedStep::RollDie || step == TimedStep::ComputerPressesDie ||
         step == TimedStep::ComputerReleasesDie || step == TimedStep::ComputerChoosesMove;
}

// The rules' view of the window: the pieces on the board, the seat boxes,
// the timed steps as timers, the wait cursor, the pauses, the game-over
// message, the sound and the random source. What it does is told to the
// listeners it is given.
class WindowTable : public Table {
 public:
  WindowTable(const BoardControls& controls, SeatBoxes& seats, Sound& sound, TableEvents& events);
  ~WindowTable() override;
  WindowTable(const WindowTable&) = delete;
  WindowTable& operator=(const WindowTable&) = delete;

  // Who runs a step when its delay has passed.
  void OnStep(std::function<void(TimedStep)> run) { runStep_ = std::move(run); }
  QTimer* TimerOf(TimedStep step) const { return timers_[static_cast<std::size_t>(step)]; }
  void SetGameOverText(const QString& text) { gameOverText_ = text; }
  const QString& GameOverText() const { return gameOverText_; }
  // Plays every delay (as the window has it) and pause at `factor` of its
  // length (at least 1 ms),
  // for tests that need many games in a short while.
  void SetPace(double factor);

  void PlaceFigure(int player, int figure, Code code) override;
  void ShowDieFace(int face) override;
  void RepaintDie() override;
  void SetDieText(const std::string& text) override;
  void FocusDie() override;
  PlayerKind SeatKind(int player) const override;
  void SetSeatKind(int player, PlayerKind kind) override;
  bool SeatEnabled(int player) const override;
  void EnableSeat(int player, bool enabled) override;
  void SetSeatCaption(int player, const std::string& caption) override;
  void RepaintSeats() override;
  void RefreshKindCaptions() override;
  void MoveTurnMarker(int player) override;
  void ShowTurnMarker(bool shown) override;
  void ShowPlaceMark(int place, int player) override;
  void HidePlaceMarks() override;
  void SetWaitCursor(bool wait) override;
  void Arm(TimedStep step) override;
  void Disarm(TimedStep step) override;
  bool IsArmed(TimedStep step) const override;
  // The die is rolling or a computer's step is still to come.
  bool PlayUnderWay() const;
  void Pause(int ms) override;
  void ShowGameOver() override;
  void PlayCue(Cue cue) override;
  void ReseedRandom() override;
  int RandomInt(int low, int high) override;

 private:
  // The empty seat's delay now: the desktop timer's, or the empty table's
  // while it is at rest.
  int PassDelay() const;
  // A pass waiting at the empty table's pace comes at the desktop's once the
  // table is no longer at rest.
  void HurryPass();

  const BoardControls& controls_;
  SeatBoxes& seats_;
  Sound& sound_;
  TableEvents& events_;
  std::array<QTimer*, kTimedStepCount> timers_{};
  std::function<void(TimedStep)> runStep_;
  QString gameOverText_;
  double pace_ = 1.0;
  std::mt19937 random_;
  bool waitCursor_ = false;
};

}  // namespace kavrone
