/*
 * Maps slider positions to cue levels through the Sound interface.
 */
#include "Sound.h"

namespace kavrone {

void ApplyEffectsSlider(Sound& sound, int position) {
  for (int cue = CueNumber(Cue::DieRolls); cue <= CueNumber(Cue::GameOver); ++cue) {
    sound.SetCueLevel(static_cast<Cue>(cue), -50 * position);
  }
  // Played after the loop, so the sample starts at the new level.
  sound.PlayCue(Cue::Six);
}

void ApplyMusicSlider(Sound& sound, int position) { sound.SetCueLevel(Cue::Music, -50 * position); }

}  // namespace kavrone
