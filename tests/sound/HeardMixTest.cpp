// What a player hears: the cues and the music mixed over whole games at the
// sliders' start levels, measured as loudness (EBU R128) and peaks; the
// loudest moments played through the game's own output, offline; what a
// laptop's small speakers leave of each cue; and how each cue ends. The
// check that the mix measured is the output's plays through a real output
// device, in real time (3.5 s).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>

#include "GameMix.h"
#include "Loudness.h"
#include "OpenAlSound.h"
#include "WaveOutput.h"

namespace kavrone {
namespace {

using namespace std::chrono_literals;
using testing::CueAt;
using testing::CueMixer;
using testing::kOutputRate;

// The sliders' start positions: effects at the top (level 0), music 30
// steps down.
constexpr int kEffectsAtStart = 0;
constexpr int kMusicAtStart = -1500;

double Db(double amplitude) { return 20 * std::log10(amplitude); }

std::string SeedName(const ::testing::TestParamInfo<std::uint32_t>& seed) {
  return "Seed" + std::to_string(seed.param);
}

class WholeGame : public ::testing::TestWithParam<std::uint32_t> {};

// A whole game, about twenty minutes of play, at the start levels: loud
// enough to carry, quiet enough for an hour; the finishes stand out but do
// not blare; and nothing comes near full scale, by the sounds' own headroom.
TEST_P(WholeGame, AtTheStartLevelsIsEvenAndLeavesHeadroom) {
  const CueMixer mixer;
  const auto cues = testing::ComputerGame(GetParam());
  const testing::Heard heard = testing::Hear(mixer, cues, kEffectsAtStart, kMusicAtStart);
  RecordProperty("integrated_lufs_x10", static_cast<int>(std::lround(heard.integrated * 10)));
  RecordProperty("median_short_term_x10",
                 static_cast<int>(std::lround(heard.medianShortTerm * 10)));
  RecordProperty("loudest_finish_x10",
                 static_cast<int>(std::lround(heard.loudestShortTermAtAFinish * 10)));
  RecordProperty("peak_dbfs_x10", static_cast<int>(std::lround(heard.peakDb * 10)));
  RecordProperty("peak_at_ms", static_cast<int>(heard.peakMs));
  EXPECT_GE(heard.integrated, -20.0);
  EXPECT_LE(heard.integrated, -18.0);
  EXPECT_LE(heard.loudestShortTermAtAFinish, heard.medianShortTerm + 6.0);
  EXPECT_LE(heard.loudestShortTerm, heard.medianShortTerm + 6.0)
      << "median " << heard.medianShortTerm;
  EXPECT_LE(heard.peakDb, -2.0) << "at " << heard.peakMs / 1000 << " s";
}

INSTANTIATE_TEST_SUITE_P(Seeds, WholeGame, ::testing::Values(100u, 101u), SeedName);

// The rattle sounds at every throw, 26 times a minute: it may stand out
// from the music at its start level, but not by much.
TEST(Rattle, StandsNoMoreThanSixDecibelsOverTheMusic) {
  const CueMixer mixer;
  testing::LoudnessMeter rattle(kOutputRate);
  const auto& s = mixer.Effect(Cue::DieRolls);
  rattle.Add(s, s);
  rattle.Add(std::vector<float>(kOutputRate), std::vector<float>(kOutputRate));
  testing::LoudnessMeter music(kOutputRate);
  const auto gain = static_cast<float>(LevelToAmplitude(kMusicAtStart));
  auto left = testing::CueSamples(0, 0), right = testing::CueSamples(0, 1);
  for (float& x : left) x *= gain;
  for (float& x : right) x *= gain;
  music.Add(left, right);
  const double over = rattle.MomentaryMax() - music.Integrated();
  RecordProperty("rattle_over_music_x10", static_cast<int>(std::lround(over * 10)));
  EXPECT_LE(over, 6.0);
  // Still heard over it.
  EXPECT_GE(over, 0.0);
}

// The mixes measured here are the output's own: the same cues played
// through the output come out as the mix of their samples at their levels.
TEST(WholeGameMix, IsTheOutputsMix) {
  testing::UseWaveOutput();
  const CueMixer mixer;
  // The music, and over it effects of both rates, one after another; the
  // entry's file runs on in silence under the others.
  const std::vector<std::pair<Cue, int>> script = {{Cue::Entry, 300},
                                                   {Cue::DieRolls, 1100},
                                                   {Cue::Capture, 1750},
                                                   {Cue::Six, 2800},
                                                   {Cue::FailedThrow, 3000}};
  {
    OpenAlSound sound;
    ASSERT_TRUE(sound.WaitUntilLoaded(testing::kOpening));
    sound.SetCueLevel(Cue::Music, kMusicAtStart);
    const auto start = std::chrono::steady_clock::now();
    sound.PlayCue(Cue::Music);
    for (const auto& [cue, ms] : script) {
      std::this_thread::sleep_until(start + std::chrono::milliseconds(ms));
      sound.PlayCue(cue);
    }
    std::this_thread::sleep_until(start + 3500ms);
  }
  const auto out = testing::ReadOutput();
  ASSERT_GT(out.left.size(), static_cast<std::size_t>(3.4 * kOutputRate));
  auto mixOf = [&](const std::vector<CueAt>& cues, double musicMs) {
    std::vector<float> left;
    mixer.Mix(
        cues, 0, out.left.size(), kEffectsAtStart, kMusicAtStart,
        [&left](const std::vector<float>& l, const std::vector<float>&, std::size_t) {
          left.insert(left.end(), l.begin(), l.end());
        },
        musicMs);
    return left;
  };
  auto msOf = [](std::size_t frame) { return static_cast<double>(frame) * 1000 / kOutputRate; };
  // Where the music began, and what the effects added to it.
  auto opening = testing::CueSamples(0, 0);
  opening.resize(kOutputRate / 4);
  const auto music = testing::FindIn(out.left, opening);
  ASSERT_LT(music.relativeError, 0.02);
  const auto musicAlone = mixOf({}, msOf(music.at));
  std::vector<float> effects(out.left.size());
  for (std::size_t i = 0; i < effects.size(); ++i) effects[i] = out.left[i] - musicAlone[i];
  // Where each effect began: within a tenth of a second of when it was
  // asked for.
  std::vector<CueAt> cues;
  for (const auto& [cue, ms] : script) {
    const auto& part = mixer.Effect(cue);
    const auto from = music.at + static_cast<std::size_t>((ms - 100) * kOutputRate / 1000);
    const auto to = std::min(effects.size(), from + kOutputRate / 5 + part.size());
    const std::vector<float> near(effects.begin() + static_cast<long>(from),
                                  effects.begin() + static_cast<long>(to));
    cues.push_back({cue, msOf(from + testing::FindIn(near, part).at)});
  }
  std::sort(cues.begin(), cues.end(), [](const CueAt& a, const CueAt& b) { return a.ms < b.ms; });
  // The mix of the same against the output, over the whole stretch.
  const auto mixed = mixOf(cues, msOf(music.at));
  double xy = 0, xx = 0, residual = 0;
  for (std::size_t i = 0; i < mixed.size(); ++i) {
    xy += double{mixed[i]} * out.left[i];
    xx += double{mixed[i]} * mixed[i];
    residual += (out.left[i] - mixed[i]) * (out.left[i] - mixed[i]);
  }
  const double error = std::sqrt(residual / xx);
  RecordProperty("relative_error_permille", static_cast<int>(error * 1000));
  EXPECT_NEAR(xy / xx, 1.0, 0.005);
  // The output's band-limited resampler is not quite ours: the cues of
  // 11025 Hz differ from our mix by a few percent, not by any level.
  EXPECT_LT(error, 0.05);
}

// A stretch of a game to play through the output: the cues started in it,
// on the game's clock.
struct Stretch {
  std::vector<CueAt> cues;
  double fromMs = 0, toMs = 0;
};

// Around the loudest moment of a whole game at some levels: from the start
// of the first cue still sounding then to a second after it.
Stretch LoudestMoment(const CueMixer& mixer, const std::vector<CueAt>& game, int musicLevel) {
  const testing::Loudest peak = testing::LoudestSample(mixer, game, kEffectsAtStart, musicLevel);
  Stretch s{{}, peak.ms, peak.ms + 1000};
  for (const CueAt& c : game) {
    const double length = static_cast<double>(mixer.Effect(c.cue).size()) * 1000 / kOutputRate;
    if (c.ms <= peak.ms && c.ms + length > peak.ms) s.fromMs = std::min(s.fromMs, c.ms);
  }
  s.fromMs -= 100;
  for (const CueAt& c : game)
    if (c.ms >= s.fromMs && c.ms < s.toMs) s.cues.push_back(c);
  return s;
}

// A player home: its last move and its march, with what the others throw
// and move meanwhile; after the last one, the closing tune over the march's
// end.
Stretch March(const std::vector<CueAt>& game, bool last) {
  Stretch s;
  for (std::size_t i = 0; i < game.size(); ++i) {
    if (game[i].cue != Cue::Winner) continue;
    s.cues.clear();
    s.fromMs = game[i].ms - 1600;  // the move home came 1.5 s before
    s.toMs = game[i].ms + 5300;
    for (const CueAt& c : game) {
      if (c.ms < s.fromMs || c.ms >= s.toMs) continue;
      s.cues.push_back(c);
      if (c.cue == Cue::GameOver) s.toMs = c.ms + 5300;
    }
    if (!last) break;
  }
  return s;
}
Stretch FirstMarch(const CueMixer&, const std::vector<CueAt>& game, int) {
  return March(game, false);
}
Stretch LastMarch(const CueMixer&, const std::vector<CueAt>& game, int) {
  return March(game, true);
}

// Worse than any game: both sliders at the top, the music at its loudest,
// and three voices of every effect started so that their loudest moments
// meet it there, as quick clicks, throws and a dragged slider can pile them.
Stretch EveryEffectAtItsLoudestAtOnce(const CueMixer& mixer, const std::vector<CueAt>&, int) {
  auto loudestFrame = [](const std::vector<float>& s) {
    std::size_t at = 0;
    for (std::size_t i = 0; i < s.size(); ++i)
      if (std::fabs(s[i]) > std::fabs(s[at])) at = i;
    return at;
  };
  auto msOf = [](std::size_t frame) { return static_cast<double>(frame) * 1000 / kOutputRate; };
  const auto music = testing::CueSamples(0, 0);
  // The moment the music peaks in its second round, so that every effect
  // fits before it.
  const double peakMs = testing::kMusicStartsMs + msOf(music.size()) + msOf(loudestFrame(music));
  Stretch s{{}, peakMs, peakMs + 500};
  for (int cue = CueNumber(Cue::DieRolls); cue <= CueNumber(Cue::GameOver); ++cue) {
    const double at = peakMs - msOf(loudestFrame(mixer.Effect(static_cast<Cue>(cue))));
    for (int voice = 0; voice < 3; ++voice) s.cues.push_back({static_cast<Cue>(cue), at});
    s.fromMs = std::min(s.fromMs, at - 100);
  }
  std::sort(s.cues.begin(), s.cues.end(),
            [](const CueAt& a, const CueAt& b) { return a.ms < b.ms; });
  return s;
}

// The sliders' levels, and the loudest sample the output may then write.
struct Levels {
  const char* what;
  int effects, music;
  double mostDb;
  bool limited;  // whether the limiter may be what holds it there
};
// At the start levels the sounds' own headroom keeps the mix a decibel clear
// of full scale, and half a decibel with the music raised by 5 dB: the
// limiter leaves it as it is. At the top of both sliders the output's
// limiter holds it at full scale.
constexpr Levels kAtTheStart{"AtTheStartLevels", kEffectsAtStart, kMusicAtStart, -1.0, false};
constexpr Levels kMusicFiveDecibelsUp{"MusicFiveDecibelsUp", kEffectsAtStart, kMusicAtStart + 500,
                                      -0.5, false};
constexpr Levels kBothAtTheTop{"BothSlidersAtTheTop", 0, 0, 0.0, true};

struct PileUpCase {
  const char* what;
  Stretch (*find)(const CueMixer&, const std::vector<CueAt>&, int musicLevel);
  std::vector<Levels> levels;
};

void PrintTo(const PileUpCase& c, std::ostream* os) { *os << c.what; }

class PileUp : public ::testing::TestWithParam<PileUpCase> {};

// The loudest moments the rules make, played through the game's own output
// with its limiter, offline: the loudest sample stays under full scale at
// every level. Where the plain mix of the same stays clear of full scale,
// the output is that mix, untouched by the limiter; where it passes full
// scale, the limiter holds the output under it.
TEST_P(PileUp, StaysUnderFullScale) {
  // The game's own settings, not those of a wave file's output.
  if (testing::UsingWaveOutput()) GTEST_SKIP() << "needs a process of its own";
  const PileUpCase& c = GetParam();
  const CueMixer mixer;
  const auto game = testing::ComputerGame(100);
  for (const Levels& levels : c.levels) {
    const Stretch stretch = c.find(mixer, game, levels.music);
    ASSERT_LT(stretch.toMs - stretch.fromMs, 15000) << "not a moment";
    const auto out = testing::PlayThroughTheOutput(stretch.cues, stretch.fromMs, stretch.toMs,
                                                   levels.effects, levels.music);
    const auto frames =
        static_cast<std::size_t>((stretch.toMs - stretch.fromMs) * kOutputRate / 1000);
    ASSERT_GE(out.left.size() + 1, frames) << "no output";
    std::vector<float> mixed;
    mixer.Mix(stretch.cues, stretch.fromMs, frames, levels.effects, levels.music,
              [&mixed](const std::vector<float>& left, const std::vector<float>&, std::size_t) {
                mixed.insert(mixed.end(), left.begin(), left.end());
              });
    float mixPeak = 0;
    for (float x : mixed) mixPeak = std::max(mixPeak, std::fabs(x));
    // The limiter looks a little ahead: the output comes that much later.
    const std::size_t lag = testing::Lag(out.left, mixed);
    double residual = 0, signal = 0;
    for (std::size_t i = 0; i + lag < out.left.size() && i < mixed.size(); ++i) {
      const double d = out.left[i + lag] - mixed[i];
      residual += d * d;
      signal += double{mixed[i]} * mixed[i];
    }
    const double error = std::sqrt(residual / signal);
    const double samplePeak = testing::SamplePeakDb(out.left, out.right);
    const double truePeak = testing::TruePeakDb(out.left, out.right);
    // A limiter holding the output at full scale touches it, never more.
    std::size_t atFullScale = 0, overFullScale = 0;
    for (const auto* side : {&out.left, &out.right}) {
      for (float x : *side) {
        atFullScale += std::fabs(x) >= 1.0f ? 1 : 0;
        overFullScale += std::fabs(x) > 1.0f ? 1 : 0;
      }
    }
    const std::string key = std::string("_") + levels.what;
    RecordProperty("mix_peak_dbfs_x10" + key, static_cast<int>(std::lround(Db(mixPeak) * 10)));
    RecordProperty("sample_peak_dbfs_x10" + key, static_cast<int>(std::lround(samplePeak * 10)));
    RecordProperty("true_peak_dbtp_x10" + key, static_cast<int>(std::lround(truePeak * 10)));
    RecordProperty("samples_at_full_scale" + key, static_cast<int>(atFullScale));
    RecordProperty("off_the_mix_permille" + key, static_cast<int>(std::lround(error * 1000)));
    EXPECT_LE(samplePeak, levels.mostDb)
        << levels.what << ": the mix of the same peaks at " << Db(mixPeak) << " dBFS";
    EXPECT_EQ(overFullScale, 0u) << levels.what;
    if (!levels.limited) {
      // Clear of full scale by the sounds' own headroom, which the output
      // plays as it is: its resampler is not quite ours, a few percent apart.
      EXPECT_LE(Db(mixPeak), levels.mostDb) << levels.what;
      EXPECT_LT(error, 0.05) << levels.what << ": the output is not the mix";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Finishes, PileUp,
    ::testing::Values(PileUpCase{"LoudestMomentOfAGame",
                                 LoudestMoment,
                                 {kAtTheStart, kMusicFiveDecibelsUp, kBothAtTheTop}},
                      PileUpCase{"FirstMarchUnderTheThrows",
                                 FirstMarch,
                                 {kAtTheStart, kMusicFiveDecibelsUp, kBothAtTheTop}},
                      PileUpCase{"LastMarchUnderTheClosingTune",
                                 LastMarch,
                                 {kAtTheStart, kMusicFiveDecibelsUp, kBothAtTheTop}},
                      PileUpCase{"EveryEffectAtItsLoudestAtOnce",
                                 EveryEffectAtItsLoudestAtOnce,
                                 {kBothAtTheTop}}),
    [](const auto& param) { return std::string(param.param.what); });

// The ten effects.
struct EffectCase {
  const char* what;
  Cue cue;
};

void PrintTo(const EffectCase& c, std::ostream* os) { *os << c.what; }

const EffectCase kEffects[] = {{"DieRolls", Cue::DieRolls},
                               {"PlainMove", Cue::PlainMove},
                               {"Refused", Cue::Refused},
                               {"Capture", Cue::Capture},
                               {"Six", Cue::Six},
                               {"Entry", Cue::Entry},
                               {"HomeColumn", Cue::HomeColumn},
                               {"Winner", Cue::Winner},
                               {"FailedThrow", Cue::FailedThrow},
                               {"GameOver", Cue::GameOver}};

class OnALaptop : public ::testing::TestWithParam<EffectCase> {};

// A laptop's small speakers give little below 400 Hz: every cue keeps most
// of its loudness through a steep high pass there.
TEST_P(OnALaptop, KeepsItsLoudnessThroughA400HzHighPass) {
  const int cue = CueNumber(GetParam().cue);
  const double change =
      testing::HighPassChangeLu(testing::CueSamples(cue), testing::CueRate(cue), 400.0);
  RecordProperty("change_lu_x10", static_cast<int>(std::lround(change * 10)));
  EXPECT_GE(change, -8.0);
}

INSTANTIATE_TEST_SUITE_P(Effects, OnALaptop, ::testing::ValuesIn(kEffects),
                         [](const auto& param) { return std::string(param.param.what); });

class Tail : public ::testing::TestWithParam<EffectCase> {};

// Where a cue ends: the file is silent from the end of its sound on, the
// sound fades into that silence rather than stopping on a step, and an
// 8-bit cue's dither stops with its sound instead of hissing on.
TEST_P(Tail, FadesIntoExactSilence) {
  const int cue = CueNumber(GetParam().cue);
  const auto s = testing::CueSamples(cue);
  const int rate = testing::CueRate(cue);
  const bool eightBit = testing::CueBits(cue) == 8;
  const double step = eightBit ? 1.0 / 128 : 1.0 / 32768;
  float peak = 0;
  for (float x : s) peak = std::max(peak, std::fabs(x));
  std::size_t end = s.size();  // where the final silence begins
  while (end > 0 && s[end - 1] == 0.0f) --end;
  ASSERT_LT(end, s.size()) << "the sound runs to the end of its file";
  // The last 5 ms before the silence: far under the sound, or within a few
  // of the file's steps.
  const auto fiveMs = static_cast<std::size_t>(rate / 200);
  float last = 0;
  for (std::size_t i = end > fiveMs ? end - fiveMs : 0; i < end; ++i)
    last = std::max(last, std::fabs(s[i]));
  RecordProperty("last_5ms_dbfs_x10", static_cast<int>(std::lround(Db(last) * 10)));
  EXPECT_LE(last, std::max(4 * step, peak * std::pow(10.0, -50.0 / 20)))
      << "a step of " << Db(last) << " dBFS at " << static_cast<double>(end) / rate << " s";
  // No hiss left once the sound has faded under one step.
  const auto tenMs = static_cast<std::size_t>(rate / 100);
  std::size_t faded = 0;
  double power = 0;
  for (std::size_t i = 0; i < end; ++i) {
    power += double{s[i]} * s[i];
    if (i >= tenMs) power -= double{s[i - tenMs]} * s[i - tenMs];
    if (power / static_cast<double>(tenMs) >= step * step) faded = i + 1;
  }
  const double hissMs = static_cast<double>(end - faded) * 1000 / rate;
  RecordProperty("quiet_tail_ms", static_cast<int>(std::lround(hissMs)));
  if (eightBit) {
    EXPECT_LE(hissMs, 30.0);
  }
}

INSTANTIATE_TEST_SUITE_P(Effects, Tail, ::testing::ValuesIn(kEffects),
                         [](const auto& param) { return std::string(param.param.what); });

}  // namespace
}  // namespace kavrone
