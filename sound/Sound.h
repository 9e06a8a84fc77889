#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace kavrone {

// The one owner of the audio device. Opens it and loads the eleven cues once,
// on a thread of its own started when built, so that building the window
// does not wait for the device; the first call that needs the device waits
// for the loading to end. Without a device every call still returns at once
// and levels are still stored. The music streams from the built-in data in
// short chunks and loops seamlessly.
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
  // Like a level, a muting before the loading has ended is kept and applied
  // when it ends.
  void SetMuted(bool muted);

  // For tests and measurements: the gains of the voices of a cue that are
  // sounding now (empty without output), and a jump of the music to a
  // second of its loop, to reach the seam without waiting a minute (only
  // while the music plays).
  std::vector<float> SoundingGains(int cue) const;
  void SeekMusic(double seconds);

  // The music is queued in chunks of this many frames.
  static constexpr int kMusicChunkFrames = 11025;

 private:
  struct Device;
  // Waits, once, for the loading thread; then device_ may be used.
  void Ready() const;
  void ApplyMuted() const;

  // Written by the loading thread, read here only after it was joined.
  std::unique_ptr<Device> device_;
  std::array<int, 11> levels_{};
  bool muted_ = false;
  std::atomic<bool> loaded_{false};
  mutable std::thread loader_;
};

// The amplitude factor of a level: 10^(level/2000), exactly 0 at -10000.
double LevelToAmplitude(int level);

// The effects slider: cues 1..10 at -50 x position, then cue 5 as a sample.
void TrackBar1Change(Sound& sound, int position);
// The music slider: cue 0 at -50 x position.
void TrackBar2Change(Sound& sound, int position);

}  // namespace kavrone
