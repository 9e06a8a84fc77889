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
  SetBoxState(1, k1);
  SetBoxState(2, k2);
  SetBoxState(3, k3);
  SetBoxState(4, k4);
}

int SimTable::CueCount(int cue) const {
  return static_cast<int>(std::count_if(cues.begin(), cues.end(), [cue](const CueRecord& r) { return r.cue == cue; }));
}

std::vector<long long> SimTable::CueTimes(int cue) const {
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

void SimTable::SetBoxState(int player, PlayerKind kind) {
  Box& box = boxes[player];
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

void SimTable::SetTimer(int timer, bool enabled) {
  TimerState& t = timers_[timer];
  if (enabled && !t.enabled) {
    t.enabled = true;
    t.due = now_ + TimerInterval(timer);
    t.order = ++armed_;
  } else if (!enabled) {
    t.enabled = false;
  }
}

bool SimTable::TimerEnabled(int timer) const { return timers_[timer].enabled; }

long long SimTable::DueAt(int timer) const { return timers_[timer].enabled ? timers_[timer].due : -1; }

int SimTable::NextDue() const {
  int best = 0;
  for (int n = 1; n <= 8; ++n) {
    const TimerState& t = timers_[n];
    if (!t.enabled) continue;
    if (best == 0 || t.due < timers_[best].due ||
        (t.due == timers_[best].due && t.order < timers_[best].order)) {
      best = n;
    }
  }
  return best;
}

void SimTable::Fire(int timer) {
  TimerState& t = timers_[timer];
  now_ = std::max(now_, t.due);
  // A timer left enabled ticks again a full interval after this tick.
  t.due = now_ + TimerInterval(timer);
  t.order = ++armed_;
  if (game_ == nullptr) return;
  switch (timer) {
    case Timer1: game_->Timer1Timer(); break;
    case Timer2: game_->Timer2Timer(); break;
    case Timer3: game_->Timer3Timer(); break;
    case Timer4: game_->Timer4Timer(); break;
    case Timer5: game_->Timer5Timer(); break;
    case Timer6: game_->Timer6Timer(); break;
    case Timer8: game_->Timer8Timer(); break;
    default: break;  // the music is no business of the rules
  }
}

void SimTable::Advance(long long ms) {
  const long long end = now_ + ms;
  for (int n = NextDue(); n != 0 && timers_[n].due <= std::max(end, now_); n = NextDue()) Fire(n);
  now_ = std::max(now_, end);
}

bool SimTable::Step() {
  const int n = NextDue();
  if (n == 0) return false;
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
  if (++randomDraws > maxRandomDraws) throw std::runtime_error("the random source was asked too often");
  int value;
  if (!script_.empty()) {
    value = script_.front();
    script_.pop_front();
  } else if (loadedFace_ != 0 && low == 1 && high == 6) {
    value = loadedFace_;
  } else {
    value = std::uniform_int_distribution<int>(low, high)(rng_);
  }
  if (value < low || value > high) throw std::logic_error("scripted random number out of range");
  return value;
}

}  // namespace kavrone::sim
