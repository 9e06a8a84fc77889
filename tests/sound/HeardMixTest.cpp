// What a player hears: the cues and the music mixed over whole games at the
// sliders' start levels, measured as loudness (EBU R128) and peaks; the
// loudest moments played through the output itself; what a laptop's small
// speakers leave of each cue; and how each cue ends.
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

// A whole game of four computer seats as heard at some levels.
struct Heard {
  double integrated = 0;
  double medianShortTerm = 0;
  double loudestShortTerm = 0;
  double loudestShortTermAtAFinish = -INFINITY;
  double peakDb = -INFINITY;
  double peakMs = 0;  // on the game's clock
};

Heard Listen(const CueMixer& mixer, const std::vector<CueAt>& cues, int effectsLevel,
             int musicLevel) {
  const double endMs = cues.back().ms + 6000;
  const auto frames = static_cast<std::size_t>(endMs * kOutputRate / 1000);
  testing::LoudnessMeter meter(kOutputRate);
  float peak = 0;
  std::size_t peakFrame = 0;
  mixer.Mix(
      cues, 0, frames, effectsLevel, musicLevel,
      [&](const std::vector<float>& left, const std::vector<float>& right, std::size_t first) {
        meter.Add(left, right);
        for (std::size_t i = 0; i < left.size(); ++i) {
          const float v = std::max(std::fabs(left[i]), std::fabs(right[i]));
          if (v > peak) {
            peak = v;
            peakFrame = first + i;
          }
        }
      });
  Heard heard;
  heard.integrated = meter.Integrated();
  const auto shortTerm = meter.ShortTerm();
  heard.medianShortTerm = testing::Median(shortTerm);
  heard.loudestShortTerm = *std::max_element(shortTerm.begin(), shortTerm.end());
  // Short-term value i covers the 3 s up to 10 ms * (i + 300): those that
  // end 3 to 9 s after a finish's tune starts hold the tune and what plays
  // over it.
  for (const CueAt& c : cues) {
    if (c.cue != Cue::Winner && c.cue != Cue::GameOver) continue;
    const auto from = static_cast<std::size_t>(c.ms / 10);
    for (std::size_t i = from; i < from + 600 && i < shortTerm.size(); ++i)
      heard.loudestShortTermAtAFinish = std::max(heard.loudestShortTermAtAFinish, shortTerm[i]);
  }
  heard.peakDb = Db(peak);
  heard.peakMs = static_cast<double>(peakFrame) * 1000 / kOutputRate;
  return heard;
}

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
  const Heard heard = Listen(mixer, cues, kEffectsAtStart, kMusicAtStart);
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
  // The music, and over it effects of both rates, one after another.
  const std::vector<std::pair<Cue, int>> script = {{Cue::DieRolls, 400},
                                                   {Cue::Capture, 1100},
                                                   {Cue::Six, 2300},
                                                   {Cue::FailedThrow, 2600},
                                                   {Cue::Entry, 2900}};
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
    std::this_thread::sleep_until(start + 6000ms);
  }
  const auto out = testing::ReadOutput();
  ASSERT_GT(out.left.size(), static_cast<std::size_t>(6 * kOutputRate));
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
  const Heard heard = Listen(mixer, game, kEffectsAtStart, musicLevel);
  Stretch s{{}, heard.peakMs, heard.peakMs + 1000};
  for (const CueAt& c : game) {
    const double length = static_cast<double>(mixer.Effect(c.cue).size()) * 1000 / kOutputRate;
    if (c.ms <= heard.peakMs && c.ms + length > heard.peakMs) s.fromMs = std::min(s.fromMs, c.ms);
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

// Plays a stretch through the output as the game would, the music at its
// place in the loop by then.
testing::Output PlayThrough(const Stretch& stretch, int musicLevel) {
  {
    OpenAlSound sound;
    if (!sound.WaitUntilLoaded(testing::kOpening)) return {};
    sound.SetCueLevel(Cue::Music, musicLevel);
    sound.PlayCue(Cue::Music);
    const double loopMs = static_cast<double>(testing::CueSamples(0).size()) * 1000 / kOutputRate;
    sound.SeekMusic(std::fmod(stretch.fromMs - testing::kMusicStartsMs, loopMs) / 1000);
    const auto start = std::chrono::steady_clock::now();
    auto at = [&start, &stretch](double ms) {
      return start + std::chrono::microseconds(std::llround((ms - stretch.fromMs) * 1000));
    };
    for (const CueAt& c : stretch.cues) {
      std::this_thread::sleep_until(at(c.ms));
      sound.PlayCue(c.cue);
    }
    std::this_thread::sleep_until(at(stretch.toMs));
  }
  return testing::ReadOutput();
}

struct PileUpCase {
  const char* what;
  Stretch (*find)(const CueMixer&, const std::vector<CueAt>&, int musicLevel);
  int musicLevel;
  double mostDb;                   // the loudest sample the output may write
  bool throughTheLimiter = false;  // the output's limiter on, as in the game
};

void PrintTo(const PileUpCase& c, std::ostream* os) { *os << c.what; }

class PileUp : public ::testing::TestWithParam<PileUpCase> {};

// The loudest moments the rules make, played through the output itself: at
// the start levels the sounds' own headroom keeps them a decibel clear of
// full scale, and with the music raised by 5 dB they still stay under it.
// Within 6 dB of the top the music's own peaks leave no such room: a pile of
// effects there would pass full scale, and the output's limiter holds it.
TEST_P(PileUp, StaysUnderFullScale) {
  const PileUpCase& c = GetParam();
  if (c.throughTheLimiter) {
    if (!testing::UseWaveOutputWithTheGamesLimiter()) GTEST_SKIP() << "needs a process of its own";
  } else {
    testing::UseWaveOutput();
  }
  const CueMixer mixer;
  const Stretch stretch = c.find(mixer, testing::ComputerGame(100), c.musicLevel);
  ASSERT_LT(stretch.toMs - stretch.fromMs, 15000) << "not a moment";
  const auto out = PlayThrough(stretch, c.musicLevel);
  ASSERT_GT(out.left.size(),
            static_cast<std::size_t>((stretch.toMs - stretch.fromMs) / 1000 * kOutputRate * 0.9))
      << "no output written";
  float mixPeak = 0;
  mixer.Mix(stretch.cues, stretch.fromMs,
            static_cast<std::size_t>((stretch.toMs - stretch.fromMs) * kOutputRate / 1000),
            kEffectsAtStart, c.musicLevel,
            [&mixPeak](const std::vector<float>& left, const std::vector<float>&, std::size_t) {
              for (float x : left) mixPeak = std::max(mixPeak, std::fabs(x));
            });
  const double samplePeak = testing::SamplePeakDb(out.left, out.right);
  const double truePeak = testing::TruePeakDb(out.left, out.right);
  RecordProperty("mix_peak_dbfs_x10", static_cast<int>(std::lround(Db(mixPeak) * 10)));
  RecordProperty("sample_peak_dbfs_x10", static_cast<int>(std::lround(samplePeak * 10)));
  RecordProperty("true_peak_dbtp_x10", static_cast<int>(std::lround(truePeak * 10)));
  RecordProperty("seconds", static_cast<int>((stretch.toMs - stretch.fromMs) / 1000));
  EXPECT_LE(samplePeak, c.mostDb) << "the mix of the same peaks at " << Db(mixPeak) << " dBFS";
}

INSTANTIATE_TEST_SUITE_P(
    Finishes, PileUp,
    ::testing::Values(
        PileUpCase{"LoudestMomentOfAGame", LoudestMoment, kMusicAtStart, -1.0},
        PileUpCase{"FirstMarchUnderTheThrows", FirstMarch, kMusicAtStart, -1.0},
        PileUpCase{"LastMarchUnderTheClosingTune", LastMarch, kMusicAtStart, -1.0},
        PileUpCase{"LoudestMomentMusicFiveDecibelsUp", LoudestMoment, kMusicAtStart + 500, -0.5},
        PileUpCase{"FirstMarchMusicFiveDecibelsUp", FirstMarch, kMusicAtStart + 500, -0.5},
        PileUpCase{"LastMarchMusicFiveDecibelsUp", LastMarch, kMusicAtStart + 500, -0.5},
        PileUpCase{"LoudestMomentMusicAtTheTop", LoudestMoment, 0, 0.0, true},
        PileUpCase{"FirstMarchMusicAtTheTop", FirstMarch, 0, 0.0, true},
        PileUpCase{"LastMarchMusicAtTheTop", LastMarch, 0, 0.0, true}),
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
