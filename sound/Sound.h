#pragma once

#include <array>
#include <memory>
#include <vector>

namespace kavrone {

// The one owner of the audio device. Opens it and loads the eleven cues once
// when built; without a device every call still returns at once and levels
// are still stored.
class Sound {
 public:
  Sound();
  // Opens the named output device instead of the default one; a name that
  // no device has gives a Sound without output.
  explicit Sound(const char* deviceName);
  ~Sound();
  Sound(const Sound&) = delete;
  Sound& operator=(const Sound&) = delete;

  bool IsOpen() const;

  // Cue 0 restarts its single looped voice; any other cue starts a new voice.
  void PlayCue(int cue);
  // Level in hundredths of a decibel, 0 down to -10000 (silence).
  void SetCueLevel(int cue, int level);
  int CueLevel(int cue) const;

  // Everything is muted while another application is active; voices run on.
  void SetMuted(bool muted);

  // For tests and measurements: the gains of the voices of a cue that are
  // sounding now (empty without output), and a jump of the music to a
  // second of its loop, to reach the seam without waiting a minute.
  std::vector<float> SoundingGains(int cue) const;
  void SeekMusic(double seconds);

 private:
  struct Device;
  std::unique_ptr<Device> device_;
  std::array<int, 11> levels_{};
};

// The amplitude factor of a level: 10^(level/2000), exactly 0 at -10000.
double LevelToAmplitude(int level);

// The effects slider: cues 1..10 at -50 x position, then cue 5 as a sample.
void TrackBar1Change(Sound& sound, int position);
// The music slider: cue 0 at -50 x position.
void TrackBar2Change(Sound& sound, int position);

}  // namespace kavrone
