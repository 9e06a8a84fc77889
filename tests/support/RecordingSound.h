#pragma once

#include <array>
#include <vector>

#include "Sound.h"

namespace kavrone {

// A sound that plays nothing and remembers what the game asked of it.
class RecordingSound : public Sound {
 public:
  void PlayCue(Cue cue) override { played.push_back(cue); }
  void SetCueLevel(Cue cue, int level) override { levels[static_cast<std::size_t>(cue)] = level; }
  int CueLevel(Cue cue) const override { return levels[static_cast<std::size_t>(cue)]; }
  void SetMuted(bool isMuted) override { muted = isMuted; }

  int Count(Cue cue) const {
    int n = 0;
    for (Cue c : played) n += c == cue ? 1 : 0;
    return n;
  }

  std::vector<Cue> played;
  std::array<int, kCueCount> levels{};
  bool muted = false;
};

}  // namespace kavrone
