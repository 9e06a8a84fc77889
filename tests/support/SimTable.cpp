/*
 * Keeps a virtual clock, a timer for each timed step and a record of what the rules ask for, so
 * that a test decides when time passes. Arm gives a timer its due time and a running number,
 * NextDue picks the earliest, and Fire moves the clock there and runs the step. Handlers run from
 * Fire may arm, disarm, pause or advance the clock again, so nothing about the timers is
 * remembered from one run to the next.
 */
#include "SimTable.h"

#include <algorithm>
#include <stdexcept>

namespace kavrone::sim {

SimTable::SimTable(std::uint32_t seed) : rng_(seed) {}

const char* SimTable::KindText(PlayerKind kind) {
  switch (kind) {
    case PlayerKind::Nobody:
      return "Nobody";
    case PlayerKind::Human:
      return "Human";
    case PlayerKind::Computer:
      return "Computer";
  }
  return "";
}

void SimTable::SetKinds(PlayerKind k1, PlayerKind k2, PlayerKind k3, PlayerKind k4) {
  SetSeatKind(1, k1);
  SetSeatKind(2, k2);
  SetSeatKind(3, k3);
  SetSeatKind(4, k4);
}

int SimTable::CueCount(Cue cue) const {
  return static_cast<int>(
      std::count_if(cues.begin(), cues.end(), [cue](const CueRecord& r) { return r.cue == cue; }));
}

std::vector<long long> SimTable::CueTimes(Cue cue) const {
  std::vector<long long> times;
  for (const CueRecord& r : cues) {
    if (r.cue == cue) times.push_back(r.at);
  }
  return times;
}

void SimTable::PlaceFigure(int player, int figure, std::int16_t code) {
  placements.push_back({player, figure, code});
}

void SimTable::ShowDieFace(int face) {
  dieFace = face;
  dieFaces.push_back(face);
}

void SimTable::SetSeatKind(int player, PlayerKind kind) {
  Box& box = boxes[player];
  // Setting the same kind again counts no handler run and leaves a caption from SetSeatCaption
  // alone.
  if (box.state == kind) return;
  box.state = kind;
  // The window's change handler: the caption shows the new kind.
  ++handlerRuns;
  box.caption = KindText(kind);
}

void SimTable::RefreshKindCaptions() {
  for (int p = 1; p <= 4; ++p) boxes[p].caption = KindText(boxes[p].state);
}

void SimTable::ShowPlaceMark(int place, int player) {
  if (place < 1 || place > 4) throw std::logic_error("no such place mark");
  placeMarkAt[place] = player;
  placesGiven.emplace_back(place, player);
}

void SimTable::HidePlaceMarks() {
  for (int& player : placeMarkAt) player = 0;
}

void SimTable::Arm(TimedStep step) {
  TimerState& t = timers_[static_cast<int>(step)];
  // Arming an armed timer keeps its due time; only Disarm followed by Arm restarts the delay.
  if (t.enabled) return;
  t.enabled = true;
  t.due = now_ + DelayOf(step);
  t.order = ++armed_;
}

void SimTable::Disarm(TimedStep step) { timers_[static_cast<int>(step)].enabled = false; }

bool SimTable::IsArmed(TimedStep step) const { return timers_[static_cast<int>(step)].enabled; }

long long SimTable::DueAt(TimedStep step) const {
  const TimerState& t = timers_[static_cast<int>(step)];
  return t.enabled ? t.due : -1;
}

int SimTable::NextDue() const {
  int best = -1;
  for (int n = 0; n < kTimedStepCount; ++n) {
    const TimerState& t = timers_[n];
    if (!t.enabled) continue;
    if (best < 0 || t.due < timers_[best].due ||
        (t.due == timers_[best].due && t.order < timers_[best].order)) {
      best = n;
    }
  }
  return best;
}

void SimTable::Fire(int n) {
  const auto step = static_cast<TimedStep>(n);
  TimerState& t = timers_[n];
  // After a pause the clock may be past the due time: due at 100 with the clock at 350 runs at
  // 350, never back at 100.
  now_ = std::max(now_, t.due);
  // A step left armed runs again a full delay after this run.
  t.due = now_ + DelayOf(step);
  // Rescheduled before the handler runs, so a Disarm in the handler holds.
  t.order = ++armed_;
  if (onStep_) {
    onStep_(step);
  } else if (game_ != nullptr) {
    game_->RunStep(step);
  }
}

void SimTable::Advance(long long ms) {
  const long long end = now_ + ms;
  // A handler's pause can carry the clock past the end. From 0, Advance(100) with a step at 50
  // that pauses 200 also runs a step due at 180, at time 250.
  for (int n = NextDue(); n >= 0 && timers_[n].due <= std::max(end, now_); n = NextDue()) Fire(n);
  now_ = std::max(now_, end);
}

bool SimTable::Step() {
  const int n = NextDue();
  if (n < 0) return false;
  Fire(n);
  return true;
}

void SimTable::Pause(int ms) {
  pauses.push_back(now_);
  now_ += ms;
}

void SimTable::ShowGameOver() {
  gameOverOpenedAt.push_back(now_);
  // Like a message box, whose own event loop still runs the timers.
  if (gameOverOpenMs > 0) Advance(gameOverOpenMs);
}

int SimTable::RandomInt(int low, int high) {
  if (++randomDraws > maxRandomDraws)
    throw std::runtime_error("the random source was asked too often");
  int value;
  if (!script_.empty()) {
    value = script_.front();
    script_.pop_front();
  } else if (loadedFace_ != 0 && low == 1 && high == 6) {
    value = loadedFace_;
  } else {
    value = std::uniform_int_distribution<int>(low, high)(rng_);
  }
  // A loaded face is checked too; a scripted value is already used up when this throws.
  if (value < low || value > high) throw std::logic_error("scripted random number out of range");
  return value;
}

}  // namespace kavrone::sim
