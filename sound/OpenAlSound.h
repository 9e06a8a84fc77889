#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "Sound.h"

namespace kavrone {

// The one owner of the audio device. Opens it and loads the eleven cues once,
// on a thread of its own started when built, so that building the window
// does not wait for the device; the first call that needs the device waits
// for the loading to end. Without a device every call still returns at once
// and levels are still stored. The music streams from the built-in data in
// short chunks and loops seamlessly.
class OpenAlSound : public Sound {
 public:
  OpenAlSound();
  // Opens the named output device instead of the default one; a name that
  // no device has gives a Sound without output.
  explicit OpenAlSound(const char* deviceName);
  ~OpenAlSound() override;
  OpenAlSound(const OpenAlSound&) = delete;
  OpenAlSound& operator=(const OpenAlSound&) = delete;

  bool IsOpen() const;

  void PlayCue(Cue cue) override;
  void SetCueLevel(Cue cue, int level) override;
  int CueLevel(Cue cue) const override;

  // Everything is muted while another application is active; voices run on.
  // Like a level, a muting before the loading has ended is kept and applied
  // when it ends.
  void SetMuted(bool muted) override;

  // For tests and measurements: the gains of the voices of a cue that are
  // sounding now (empty without output), and a jump of the music to a
  // second of its loop, to reach the seam without waiting a minute (only
  // while the music plays).
  std::vector<float> SoundingGains(Cue cue) const;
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

}  // namespace kavrone
