/*
 * Renders the sounds of a whole game off-line and measures them. A simulated game yields a
 * time-ordered list of cue starts, which either the mixer here or the game's own output turns into
 * two sides of samples. The mixer hands its result over in stretches of at most a second, so the
 * loudness and peak measurements run over a long game without holding all of it. Times are
 * milliseconds of the game's clock, turned into frames at the output's rate, and the cue lists
 * must stay in order of start throughout.
 */
#include "GameMix.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Game.h"
#include "Loudness.h"
#include "OpenAlSound.h"
#include "SimTable.h"
#include "WaveOutput.h"

namespace kavrone::testing {

namespace {

// Twice the samples: each one kept, and between two of them the point a
// Hann-windowed sinc of 64 samples draws.
std::vector<float> Doubled(const std::vector<float>& s) {
  // The new point lies half a sample after s[i], so sample i + j is j - 0.5 away from it. That
  // distance is never zero, which keeps the division in the sinc defined. The two nearest samples,
  // at -0.5 and 0.5, each get a weight of about 0.636.
  constexpr int kHalf = 32;
  double taps[2 * kHalf];
  for (int j = -kHalf + 1; j <= kHalf; ++j) {
    const double t = j - 0.5;
    const double sinc = std::sin(std::numbers::pi * t) / (std::numbers::pi * t);
    taps[j + kHalf - 1] = sinc * (0.5 + 0.5 * std::cos(std::numbers::pi * t / (kHalf + 1)));
  }
  const auto n = static_cast<long>(s.size());
  std::vector<float> out(s.size() * 2);
  for (long i = 0; i < n; ++i) {
    out[static_cast<std::size_t>(2 * i)] = s[static_cast<std::size_t>(i)];
    double y = 0;
    for (int j = -kHalf + 1; j <= kHalf; ++j) {
      const long at = i + j;
      // Samples beyond either end count as silence, so the first and last points are drawn from
      // fewer than 64 samples.
      if (at >= 0 && at < n) y += taps[j + kHalf - 1] * s[static_cast<std::size_t>(at)];
    }
    out[static_cast<std::size_t>(2 * i + 1)] = static_cast<float>(y);
  }
  return out;
}

// The frame where either side is loudest.
std::size_t LoudestFrame(const std::vector<float>& left, const std::vector<float>& right) {
  const float* l = left.data();
  const float* r = right.data();
  // Starting below zero makes frame 0 the answer for silence. Empty input gives 0 too, so a caller
  // that indexes with the result needs at least one frame, and `right` must be as long as `left`.
  // Of equal peaks the first wins.
  float peak = -1;
  std::size_t at = 0;
  for (std::size_t i = 0; i < left.size(); ++i) {
    const float v = std::max(std::fabs(l[i]), std::fabs(r[i]));
    if (v > peak) {
      peak = v;
      at = i;
    }
  }
  return at;
}

}  // namespace

// The table and the game need each other: the game is built on the table, and the table is given
// the game before any seat is set or the game begins. The loop's condition does the playing, one
// step at a time, and ends at game over or when the table has no further step.
std::vector<CueAt> ComputerGame(std::uint32_t seed) {
  sim::SimTable table(seed);
  Game game(table);
  table.Attach(game);
  table.SetKinds(PlayerKind::Computer, PlayerKind::Computer, PlayerKind::Computer,
                 PlayerKind::Computer);
  game.NewGame();
  while (table.gameOverOpenedAt.empty() && table.Step()) {
  }
  // The last march and the closing tune come after the end.
  table.Advance(10000);
  std::vector<CueAt> cues;
  for (const auto& c : table.cues) cues.push_back({c.cue, static_cast<double>(c.at)});
  return cues;
}

// Converts every effect once, so that mixing is plain addition. Slot 0 of effects_ stays empty, as
// the music is kept apart in two sides. Doubling suits effects recorded at half the output's rate.
CueMixer::CueMixer() : effects_(kCueCount) {
  musicLeft_ = CueSamples(CueNumber(Cue::Music), 0);
  musicRight_ = CueSamples(CueNumber(Cue::Music), 1);
  for (int cue = 1; cue < kCueCount; ++cue) {
    auto samples = CueSamples(cue);
    effects_[static_cast<std::size_t>(cue)] =
        CueRate(cue) == kOutputRate ? std::move(samples) : Doubled(samples);
  }
}

const std::vector<float>& CueMixer::Effect(Cue cue) const {
  return effects_[static_cast<std::size_t>(cue)];
}

// Works stretch by stretch, adding first the music and then each effect that overlaps the stretch.
// Sums are not clipped, so peaks above 1 reach the measurements. `take` gets the same two buffers
// each time and must copy what it wants to keep.
void CueMixer::Mix(const std::vector<CueAt>& cues, double startMs, std::size_t frames,
                   int effectsLevel, int musicLevel, const Take& take, double musicStartsMs) const {
  const auto effectsGain = static_cast<float>(LevelToAmplitude(effectsLevel));
  const auto musicGain = static_cast<float>(LevelToAmplitude(musicLevel));
  // Frames count from startMs and go negative for earlier moments: a cue 500 ms before it lands on
  // -kOutputRate / 2. Its tail is still mixed in from frame 0.
  auto frameOf = [startMs](double ms) { return std::llround((ms - startMs) * kOutputRate / 1000); };
  const long long musicFrom = frameOf(musicStartsMs);
  const auto loop = static_cast<long long>(musicLeft_.size());
  constexpr std::size_t kStretch = kOutputRate;
  std::vector<float> left, right;
  std::size_t first = 0;  // the first cue that may still sound
  for (std::size_t at = 0; at < frames; at += kStretch) {
    const std::size_t n = std::min(kStretch, frames - at);
    left.assign(n, 0.0f);
    right.assign(n, 0.0f);
    const auto from = static_cast<long long>(at), to = from + static_cast<long long>(n);
    if (musicGain > 0 && to > musicFrom) {
      const long long begin = std::max(from, musicFrom);
      // `begin` is never before musicFrom, so the remainder is not negative. Music that began
      // before startMs is thus picked up in the middle of its loop.
      auto m = static_cast<std::size_t>((begin - musicFrom) % loop);
      const float* musicL = musicLeft_.data();
      const float* musicR = musicRight_.data();
      const std::size_t loopFrames = musicLeft_.size();
      float* l = left.data();
      float* r = right.data();
      for (auto i = static_cast<std::size_t>(begin - from); i < n; ++i) {
        l[i] += musicGain * musicL[m];
        r[i] += musicGain * musicR[m];
        if (++m == loopFrames) m = 0;
      }
    }
    while (first < cues.size() && frameOf(cues[first].ms) + 6 * kOutputRate < from) ++first;
    // Cues that began over six seconds before this stretch have been dropped for good, so no
    // effect may last longer than that. The ones kept may already be over; their inner loop then
    // runs zero times.
    for (std::size_t c = first; c < cues.size(); ++c) {
      const long long begin = frameOf(cues[c].ms);
      // The cues are in order, so all later ones start after this stretch as well.
      if (begin >= to) break;
      const auto& effect = Effect(cues[c].cue);
      const long long end = std::min(to, begin + static_cast<long long>(effect.size()));
      const float* e = effect.data();
      float* l = left.data();
      float* r = right.data();
      // An effect that runs across stretches goes on where it left off, since its index counts
      // from its own start and not from the stretch's.
      for (long long f = std::max(from, begin); f < end; ++f) {
        const float v = effectsGain * e[f - begin];
        l[f - from] += v;
        r[f - from] += v;
      }
    }
    take(left, right, at);
  }
}

Heard Hear(const CueMixer& mixer, const std::vector<CueAt>& cues, int effectsLevel,
           int musicLevel) {
  // Needs at least one cue. The six seconds added let the last effect ring out and leave more than
  // the three seconds a first short-term value takes.
  const double endMs = cues.back().ms + 6000;
  const auto frames = static_cast<std::size_t>(endMs * kOutputRate / 1000);
  LoudnessMeter meter(kOutputRate);
  float peak = 0;
  std::size_t peakFrame = 0;
  mixer.Mix(
      cues, 0, frames, effectsLevel, musicLevel,
      [&](const std::vector<float>& left, const std::vector<float>& right, std::size_t first) {
        meter.Add(left, right);
        // The peak is sought per stretch and `first` turns its place into a frame of the whole
        // mix. Only a strictly louder sample replaces it, so the earliest one is reported.
        const std::size_t at = LoudestFrame(left, right);
        const float v = std::max(std::fabs(left[at]), std::fabs(right[at]));
        if (v > peak) {
          peak = v;
          peakFrame = first + at;
        }
      });
  Heard heard;
  heard.integrated = meter.Integrated();
  const auto shortTerm = meter.ShortTerm();
  heard.medianShortTerm = Median(shortTerm);
  heard.loudestShortTerm = *std::max_element(shortTerm.begin(), shortTerm.end());
  // Short-term value i covers the 3 s up to 10 ms * (i + 300): those that
  // end 3 to 9 s after a finish's tune starts hold the tune and what plays
  // over it.
  for (const CueAt& c : cues) {
    if (c.cue != Cue::Winner && c.cue != Cue::GameOver) continue;
    // A tune at 20000 ms gives 2000, and the values 2000 to 2599 are searched, fewer when the mix
    // ends sooner.
    const auto from = static_cast<std::size_t>(c.ms / 10);
    for (std::size_t i = from; i < from + 600 && i < shortTerm.size(); ++i)
      heard.loudestShortTermAtAFinish = std::max(heard.loudestShortTermAtAFinish, shortTerm[i]);
  }
  heard.peakDb = 20 * std::log10(peak);
  heard.peakMs = static_cast<double>(peakFrame) * 1000 / kOutputRate;
  return heard;
}

// The same peak search over the same length as in Hear, without the cost of the loudness filters.
// Silence gives -INFINITY at 0 ms.
Loudest LoudestSample(const CueMixer& mixer, const std::vector<CueAt>& cues, int effectsLevel,
                      int musicLevel) {
  const double endMs = cues.back().ms + 6000;
  float peak = 0;
  std::size_t peakFrame = 0;
  mixer.Mix(
      cues, 0, static_cast<std::size_t>(endMs * kOutputRate / 1000), effectsLevel, musicLevel,
      [&](const std::vector<float>& left, const std::vector<float>& right, std::size_t first) {
        const std::size_t at = LoudestFrame(left, right);
        const float v = std::max(std::fabs(left[at]), std::fabs(right[at]));
        if (v > peak) {
          peak = v;
          peakFrame = first + at;
        }
      });
  return {20 * std::log10(peak), static_cast<double>(peakFrame) * 1000 / kOutputRate};
}

// Tries every shift from 0 to `most` and keeps the one with the smallest sum of squared
// differences; on a tie the smaller shift stays. `late` should reach `most` frames past the
// measured window, so that each shift is judged on equally many frames.
std::size_t Lag(const std::vector<float>& late, const std::vector<float>& early, std::size_t most) {
  // Measured over the half second around the loudest moment of `early`.
  const std::size_t loudest = LoudestFrame(early, early);
  const std::size_t from = loudest > kOutputRate / 4 ? loudest - kOutputRate / 4 : 0;
  const std::size_t to = std::min(early.size(), from + kOutputRate / 2);
  std::size_t best = 0;
  double bestResidual = INFINITY;
  for (std::size_t lag = 0; lag <= most; ++lag) {
    double residual = 0;
    for (std::size_t i = from; i < to && i + lag < late.size(); ++i) {
      const double d = late[i + lag] - early[i];
      residual += d * d;
    }
    if (residual < bestResidual) {
      bestResidual = residual;
      best = lag;
    }
  }
  return best;
}

// The number of frames already rendered serves as the clock: each step renders up to the next
// start, then starts the sound. Effects that began before fromMs are left out, whereas Mix brings
// in their tails.
Output PlayThroughTheOutput(const std::vector<CueAt>& cues, double fromMs, double toMs,
                            int effectsLevel, int musicLevel) {
  OpenAlSound sound{OpenAlSound::Offline{}};
  if (!sound.WaitUntilLoaded(kOpening)) return {};
  for (int cue = CueNumber(Cue::DieRolls); cue <= CueNumber(Cue::GameOver); ++cue)
    sound.SetCueLevel(static_cast<Cue>(cue), effectsLevel);
  sound.SetCueLevel(Cue::Music, musicLevel);
  Output out;
  std::vector<float> left, right;
  // Mixes on up to a moment of the game's clock.
  auto mixTo = [&](double ms) {
    const auto frame = static_cast<std::size_t>(std::llround((ms - fromMs) * kOutputRate / 1000));
    // A moment already reached renders nothing, so two cues at the same time both start on the
    // same frame.
    if (ms <= fromMs || frame <= out.left.size()) return;
    sound.Render(frame - out.left.size(), left, right);
    out.left.insert(out.left.end(), left.begin(), left.end());
    out.right.insert(out.right.end(), right.begin(), right.end());
  };
  bool musicOn = false;
  // Called before every cue and once at the end, so that the music starts at its own frame between
  // the cues around it. If the stretch begins later, it is moved on instead: with fromMs at 100300
  // and a loop of 30000 ms, it starts 10 s into the loop.
  auto startMusicBy = [&](double ms) {
    if (musicOn || ms < kMusicStartsMs) return;
    mixTo(kMusicStartsMs);
    sound.PlayCue(Cue::Music);
    if (fromMs > kMusicStartsMs) {
      const double loopMs = static_cast<double>(CueSamples(0).size()) * 1000 / kOutputRate;
      sound.SeekMusic(std::fmod(fromMs - kMusicStartsMs, loopMs) / 1000);
    }
    musicOn = true;
  };
  startMusicBy(fromMs);
  for (const CueAt& c : cues) {
    if (c.ms < fromMs || c.ms >= toMs) continue;
    startMusicBy(c.ms);
    mixTo(c.ms);
    sound.PlayCue(c.cue);
  }
  startMusicBy(toMs);
  mixTo(toMs);
  return out;
}

}  // namespace kavrone::testing
