#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "Game.h"
#include "Table.h"

namespace kavrone::sim {

// A window for the rules on a virtual clock: timers tick only when a test
// advances time, pauses move the clock without ticking, and the game-over
// message runs ticks for as long as it is told to stay open.
class SimTable : public Table {
 public:
  struct CueRecord {
    Cue cue;
    long long at;  // virtual ms
  };
  struct Placement {
    int player;
    int figure;
    std::int16_t code;
  };

  explicit SimTable(std::uint32_t seed = 1);

  // Timed steps run the game's handlers from now on.
  void Attach(Game& game) { game_ = &game; }
  // Or: timed steps run this instead of a game.
  void OnStep(std::function<void(TimedStep)> run) { onStep_ = std::move(run); }

  // The clock.
  long long Now() const { return now_; }
  // Runs every step due within `ms`, in time order; steps that fell due
  // during a pause fire as soon as the pause is over.
  void Advance(long long ms);
  // Runs the next due step, moving the clock to it; false when none is armed.
  bool Step();
  // The time at which an enabled timer ticks next; -1 when it is disabled.
  long long DueAt(TimedStep step) const;

  // The random source. Scripted values come first, then a loaded die answers
  // every draw of 1..6, then the seeded generator.
  void Script(std::initializer_list<int> values) { script_.insert(script_.end(), values); }
  void LoadDie(int face) { loadedFace_ = face; }
  int reseeds = 0;
  long long randomDraws = 0;
  // A choice that never ends shows up as an exception instead of a hang.
  long long maxRandomDraws = 20'000'000;

  // How long the game-over message stays open, in virtual ms; 0 closes it at once.
  long long gameOverOpenMs = 0;

  // What the rules did.
  std::vector<CueRecord> cues;
  // Runs as each cue starts, while the rules are still in the step that played it.
  std::function<void(Cue)> onCue;
  std::vector<Placement> placements;
  std::vector<int> dieFaces;
  std::string dieText = "0";
  int dieFace = 0;
  int dieRepaints = 0;
  int focusCount = 0;
  int turnMarkerPlayer = 0;
  bool turnMarkerShown = true;                   // as the window is built
  int placeMarkAt[5] = {};                       // [place 1..4] -> player, 0 when hidden
  std::vector<std::pair<int, int>> placesGiven;  // (place, player) in order
  bool waitCursor = false;
  int seatRepaints = 0;
  std::vector<long long> pauses;
  std::vector<long long> gameOverOpenedAt;
  int handlerRuns = 0;  // state changes of the seat boxes

  struct Box {
    PlayerKind state = PlayerKind::Human;
    bool enabled = true;
    std::string caption = "Human";
  };
  Box boxes[5];

  static const char* KindText(PlayerKind kind);
  // Sets every box as the user would, through the change handler.
  void SetKinds(PlayerKind k1, PlayerKind k2, PlayerKind k3, PlayerKind k4);
  int CueCount(Cue cue) const;
  std::vector<long long> CueTimes(Cue cue) const;

  // Table
  void PlaceFigure(int player, int figure, std::int16_t code) override;
  void ShowDieFace(int face) override;
  void RepaintDie() override { ++dieRepaints; }
  void SetDieText(const std::string& text) override { dieText = text; }
  void FocusDie() override { ++focusCount; }
  PlayerKind SeatKind(int player) const override { return boxes[player].state; }
  void SetSeatKind(int player, PlayerKind kind) override;
  bool SeatEnabled(int player) const override { return boxes[player].enabled; }
  void EnableSeat(int player, bool enabled) override { boxes[player].enabled = enabled; }
  void SetSeatCaption(int player, const std::string& caption) override {
    boxes[player].caption = caption;
  }
  void RepaintSeats() override { ++seatRepaints; }
  void RefreshKindCaptions() override;
  void MoveTurnMarker(int player) override { turnMarkerPlayer = player; }
  void ShowTurnMarker(bool shown) override { turnMarkerShown = shown; }
  void ShowPlaceMark(int place, int player) override;
  void HidePlaceMarks() override;
  void SetWaitCursor(bool wait) override { waitCursor = wait; }
  void Arm(TimedStep step) override;
  void Disarm(TimedStep step) override;
  bool IsArmed(TimedStep step) const override;
  void Pause(int ms) override;
  void ShowGameOver() override;
  void PlayCue(Cue cue) override {
    cues.push_back({cue, now_});
    if (onCue) onCue(cue);
  }
  void ReseedRandom() override { ++reseeds; }
  int RandomInt(int low, int high) override;

 private:
  struct TimerState {
    bool enabled = false;
    long long due = 0;
    long long order = 0;  // timers due at once tick in the order they were armed
  };
  // The armed step that runs first; -1 when none.
  int NextDue() const;
  void Fire(int step);

  Game* game_ = nullptr;
  std::function<void(TimedStep)> onStep_;
  long long now_ = 0;
  long long armed_ = 0;
  TimerState timers_[kTimedStepCount];
  std::mt19937 rng_;
  std::deque<int> script_;
  int loadedFace_ = 0;
};

}  // namespace kavrone::sim
