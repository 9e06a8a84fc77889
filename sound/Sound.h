#pragma once

#include "Cues.h"

namespace kavrone {

// What the game asks of its sound. The window is handed one from outside:
// the real output in the game, a recording one in tests.
class Sound {
 public:
  virtual ~Sound() = default;

  // Starts a cue and returns at once. The music restarts its one looped
  // voice; every effect starts a voice of its own.
  virtual void PlayCue(Cue cue) = 0;
  // Level in hundredths of a decibel, 0 (as recorded) down to -10000 (silence).
  virtual void SetCueLevel(Cue cue, int level) = 0;
  virtual int CueLevel(Cue cue) const = 0;
  // Everything is muted while another application is active; voices run on.
  virtual void SetMuted(bool muted) = 0;
};

// A slider's position is half a decibel a step below full level: 0 at the
// top, 200 at the bottom.
// The effects slider sets cues 1..10 and plays the six as a sample.
void ApplyEffectsSlider(Sound& sound, int position);
// The music slider sets the music's level.
void ApplyMusicSlider(Sound& sound, int position);

}  // namespace kavrone
