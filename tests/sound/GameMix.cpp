/*
 * Turns a game between four computer players into a list of timed cues, and mixes such a list with
 * the looping music by plain addition. The mixer loads its samples once and brings the effects to
 * the output rate, so mixing only looks up, scales and adds. The result goes to a callback one
 * stretch at a time, so a whole game never needs a buffer of its full length.
 */
#include "GameMix.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Game.h"
#include "OpenAlSound.h"
#include "SimTable.h"
#include "WaveOutput.h"

namespace kavrone::testing {

namespace {

// Twice the samples: each one kept, and between two of them the point a
// Hann-windowed sinc of 64 samples draws.
std::vector<float> Doubled(const std::vector<float>& s) {
  constexpr int kHalf = 32;
  double taps[2 * kHalf];
  for (int j = -kHalf + 1; j <= kHalf; ++j) {
    // Runs from -31.5 to 31.5 in whole steps, so the division below never meets zero.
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
      // Neighbours past either end count as silence.
      if (at >= 0 && at < n) y += taps[j + kHalf - 1] * s[static_cast<std::size_t>(at)];
    }
    out[static_cast<std::size_t>(2 * i + 1)] = static_cast<float>(y);
  }
  return out;
}

}  // namespace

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

CueMixer::CueMixer() : effects_(kCueCount) {
  musicLeft_ = CueSamples(CueNumber(Cue::Music), 0);
  musicRight_ = CueSamples(CueNumber(Cue::Music), 1);
  for (int cue = 1; cue < kCueCount; ++cue) {
    auto samples = CueSamples(cue);
    // Any rate but the output's is taken to be half of it. Slot 0 stays empty, so that cue adds
    // nothing as an effect.
    effects_[static_cast<std::size_t>(cue)] =
        CueRate(cue) == kOutputRate ? std::move(samples) : Doubled(samples);
  }
}

const std::vector<float>& CueMixer::Effect(Cue cue) const {
  return effects_[static_cast<std::size_t>(cue)];
}

void CueMixer::Mix(const std::vector<CueAt>& cues, double startMs, std::size_t frames,
                   int effectsLevel, int musicLevel, const Take& take, double musicStartsMs) const {
  const auto effectsGain = static_cast<float>(LevelToAmplitude(effectsLevel));
  const auto musicGain = static_cast<float>(LevelToAmplitude(musicLevel));
  // What began before startMs gets a negative frame and is joined partway through.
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
    for (long long f = std::max(from, musicFrom); f < to; ++f) {
      const auto m = static_cast<std::size_t>((f - musicFrom) % loop);
      left[static_cast<std::size_t>(f - from)] += musicGain * musicLeft_[m];
      right[static_cast<std::size_t>(f - from)] += musicGain * musicRight_[m];
    }
    while (first < cues.size() && frameOf(cues[first].ms) + 6 * kOutputRate < from) ++first;
    for (std::size_t c = first; c < cues.size(); ++c) {
      const long long begin = frameOf(cues[c].ms);
      // Relies on cues sorted by time. Those begun over six seconds before this stretch were
      // dropped for good above, so no effect may last longer.
      if (begin >= to) break;
      const auto& s = Effect(cues[c].cue);
      const long long end = begin + static_cast<long long>(s.size());
      // With stretches of 22050 frames, a cue beginning at frame 30000 fills the second from index
      // 7950, and the third goes on from its sample 14100.
      for (long long f = std::max(from, begin); f < std::min(to, end); ++f) {
        const float v = effectsGain * s[static_cast<std::size_t>(f - begin)];
        left[static_cast<std::size_t>(f - from)] += v;
        right[static_cast<std::size_t>(f - from)] += v;
      }
    }
    // The sums are not clamped, so peaks over full scale show. Both buffers are refilled for the
    // next stretch: the callback must copy what it keeps.
    take(left, right, at);
  }
}

}  // namespace kavrone::testing
