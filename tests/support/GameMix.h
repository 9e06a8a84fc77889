#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "Cues.h"
#include "WaveOutput.h"

namespace kavrone::testing {

// A cue as the game started it, in ms of its clock.
struct CueAt {
  Cue cue;
  double ms;
};

// The window starts the music this long after it is built, when the first
// game has just begun.
constexpr double kMusicStartsMs = 300;

// Every cue of a whole game of four computer seats, from the new game to
// the closing tune, as the rules start them on the virtual clock.
std::vector<CueAt> ComputerGame(std::uint32_t seed);

// The game's sounds mixed the way the output mixes them: a mono effect at
// its own amplitude on both sides, one recorded at 11025 Hz brought to the
// output's rate by a band-limited interpolation, the music looping, each at
// the gain of its level.
class CueMixer {
 public:
  CueMixer();

  // An effect as the output plays it at level 0 (one side).
  const std::vector<float>& Effect(Cue cue) const;
  std::size_t MusicFrames() const { return musicLeft_.size(); }

  // A stretch of the mix, handed over as it is made.
  using Take = std::function<void(const std::vector<float>& left, const std::vector<float>& right,
                                  std::size_t firstFrame)>;
  // Mixes `frames` frames at the output's rate from the clock's `startMs`:
  // the cues (in the order of their starts) and the music, which starts at
  // `musicStartsMs`.
  void Mix(const std::vector<CueAt>& cues, double startMs, std::size_t frames, int effectsLevel,
           int musicLevel, const Take& take, double musicStartsMs = kMusicStartsMs) const;

 private:
  std::vector<std::vector<float>> effects_;
  std::vector<float> musicLeft_, musicRight_;
};

// A whole game as heard at some levels: loudness after EBU R128 and the
// loudest sample, with where it lies on the game's clock.
struct Heard {
  double integrated = 0;
  double medianShortTerm = 0;
  double loudestShortTerm = 0;
  // Within the 3 to 9 s after a finish's tune starts: the tune and what
  // plays over it.
  double loudestShortTermAtAFinish = -INFINITY;
  double peakDb = -INFINITY;
  double peakMs = 0;
};
Heard Hear(const CueMixer& mixer, const std::vector<CueAt>& cues, int effectsLevel, int musicLevel);

// Plays cues through the game's own output, offline: from `fromMs` to `toMs`
// on the game's clock, each cue started at its frame, the music at its
// place in the loop by then (it started at kMusicStartsMs). Empty when the
// output cannot open.
// The loudest sample of a whole game's mix at some levels, in dBFS, and
// where it lies on the game's clock.
struct Loudest {
  double db = -INFINITY;
  double ms = 0;
};
Loudest LoudestSample(const CueMixer& mixer, const std::vector<CueAt>& cues, int effectsLevel,
                      int musicLevel);

// How many frames `late` comes after `early`, up to `most`: where the two
// agree best.
std::size_t Lag(const std::vector<float>& late, const std::vector<float>& early,
                std::size_t most = 256);

Output PlayThroughTheOutput(const std::vector<CueAt>& cues, double fromMs, double toMs,
                            int effectsLevel, int musicLevel);

}  // namespace kavrone::testing
