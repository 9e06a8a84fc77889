#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Sound.h"

namespace kavrone {

// The one owner of the audio device. Opens it and loads the eleven cues once,
// on a thread of its own started when built; the game never waits for it.
// Until the device is ready every call returns at once: levels and muting
// are stored and take effect when it is ready, the music begins then from
// its first sample, and effects asked for meanwhile are dropped. A device
// that never becomes ready leaves the game silent, and quitting does not
// wait for it. The music streams from the built-in data in chunks and loops
// seamlessly.
class OpenAlSound : public Sound {
 public:
  OpenAlSound();
  // Opens the named output device instead of the default one; a name that
  // no device has gives a Sound without output.
  explicit OpenAlSound(const char* deviceName);
  // For tests: `whileOpening` runs on the loading thread just before the
  // device opens, so that a test can hold the device back.
  OpenAlSound(const char* deviceName, std::function<void()> whileOpening);
  // For tests and measurements: an output with no device behind it, which
  // mixes only when asked (Render), as fast as the processor goes. It mixes
  // as the game's output does, with the same voices, levels, resampler and
  // limiter, into float samples at the mixing rate.
  struct Offline {};
  explicit OpenAlSound(Offline);
  ~OpenAlSound() override;
  OpenAlSound(const OpenAlSound&) = delete;
  OpenAlSound& operator=(const OpenAlSound&) = delete;

  // Whether the device is ready now; never waits.
  bool IsOpen() const;
  // Whether every loading thread of the process has ended, after waiting up
  // to `limit` for those still running. Until then a thread may be inside
  // the sound library, whose teardown at the process's end must not run
  // under it.
  static bool LoadingThreadsEnded(std::chrono::milliseconds limit);
  // For tests and measurements: waits up to `limit` for the loading to end,
  // and tells whether the device is ready.
  bool WaitUntilLoaded(std::chrono::milliseconds limit) const;

  void PlayCue(Cue cue) override;
  void SetCueLevel(Cue cue, int level) override;
  int CueLevel(Cue cue) const override;

  // Everything is muted while another application is active; voices run on.
  // Like a level, a muting before the device is ready is kept and applied
  // when it is.
  void SetMuted(bool muted) override;

  // For tests and measurements: the gains of the voices of a cue that are
  // sounding now (empty without output), and a jump of the music to a
  // second of its loop, to reach the seam without waiting a minute (only
  // while the music plays).
  std::vector<float> SoundingGains(Cue cue) const;
  void SeekMusic(double seconds);
  // For tests: the music's queue is not topped up for the next `length`, as
  // in a long stall of the machine (only once the output is ready).
  void HoldMusicStream(std::chrono::milliseconds length);
  // The name of the resampler the voices use (empty without output).
  std::string ResamplerName() const;
  // The rate the output mixes at, in Hz (0 without output).
  int MixRate() const;
  // The music's place in the frames it has queued (0 before it sounds).
  int MusicQueuePosition() const;
  // An offline output's next `frames` frames, by channel; nothing from any
  // other output.
  void Render(std::size_t frames, std::vector<float>& left, std::vector<float>& right);

  // The music is queued in chunks of this many frames, a second each.
  static constexpr int kMusicChunkFrames = 22050;

 private:
  struct Device;
  struct State;
  OpenAlSound(const char* deviceName, std::function<void()> whileOpening, bool offline);
  // Shared with the loading thread, which may outlive this object when the
  // device hangs while opening.
  std::shared_ptr<State> state_;
};

// The amplitude factor of a level: 10^(level/2000), exactly 0 at -10000.
double LevelToAmplitude(int level);

}  // namespace kavrone
