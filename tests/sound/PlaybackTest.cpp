// What the output device really plays, read back from the wave file it
// writes. These wait on the device (a second or so each), not on the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <thread>

#include "OpenAlSound.h"
#include "WaveOutput.h"

namespace kavrone {
namespace {

using namespace std::chrono_literals;
using testing::FindIn;
using testing::kOutputRate;

// Runs `play` on a fresh output and returns everything it wrote. `play`
// begins once the output is ready, or, asked for, at once, while it is
// still opening.
enum class Begin { WhenReady, AtOnce };
testing::Output Record(const std::function<void(OpenAlSound&)>& play,
                       Begin begin = Begin::WhenReady) {
  testing::UseWaveOutput();
  {
    OpenAlSound sound;
    if (begin == Begin::WhenReady && !sound.WaitUntilLoaded(testing::kOpening)) return {};
    play(sound);
    if (!sound.WaitUntilLoaded(testing::kOpening)) return {};
  }
  return testing::ReadOutput();
}

// Runs `before` while the output is held back from opening, then lets it
// open and runs `after` once it is ready; returns everything it wrote.
testing::Output RecordAcrossOpening(const std::function<void(OpenAlSound&)>& before,
                                    const std::function<void(OpenAlSound&)>& after) {
  testing::UseWaveOutput();
  {
    testing::Gate gate;
    OpenAlSound sound(nullptr, gate.Hold());
    before(sound);
    gate.Open();
    if (!sound.WaitUntilLoaded(testing::kOpening)) return {};
    after(sound);
  }
  return testing::ReadOutput();
}

// The first and last frame in which anything sounds, from `from` on.
std::pair<std::size_t, std::size_t> Audible(const std::vector<float>& s, std::size_t from = 0) {
  std::size_t first = s.size(), last = 0;
  for (std::size_t i = from; i < s.size(); ++i) {
    if (std::fabs(s[i]) > 1e-6f) {
      first = std::min(first, i);
      last = i;
    }
  }
  return {first, last};
}

// Where one voice of an effect recorded at the output's rate sits in what
// the output wrote, after a start at the given level.
struct Heard {
  testing::Match left, right;
  std::pair<std::size_t, std::size_t> audible;
};
Heard PlayEffect(int cue, int level) {
  const auto out = Record([cue, level](OpenAlSound& sound) {
    sound.SetCueLevel(static_cast<Cue>(cue), level);
    sound.PlayCue(static_cast<Cue>(cue));
    std::this_thread::sleep_for(1100ms);  // the cue, and room to spare
  });
  const auto samples = testing::CueSamples(cue);
  return {FindIn(out.left, samples), FindIn(out.right, samples), Audible(out.left)};
}

struct EffectCase {
  const char* what;
  int cue;
};

void PrintTo(const EffectCase& c, std::ostream* os) { *os << c.what; }

class Effect : public ::testing::TestWithParam<EffectCase> {};

// Level 0 is the sound as recorded: a mono effect comes out at its own
// amplitude on both sides, as loud against the music as in its file.
TEST_P(Effect, SoundsWholeCentredAndAtItsLevel) {
  const int cue = GetParam().cue;
  const std::size_t length = testing::CueSamples(cue).size();
  const Heard full = PlayEffect(cue, 0);
  const Heard lower = PlayEffect(cue, -1500);
  for (const Heard& h : {full, lower}) {
    // Sample for sample as recorded, the same on both sides...
    EXPECT_LT(h.left.relativeError, 0.001);
    EXPECT_LT(h.right.relativeError, 0.001);
    EXPECT_NEAR(h.right.gain, h.left.gain, 1e-4);
    EXPECT_EQ(h.right.at, h.left.at);
    // ...and no longer than the sound: silence before and after.
    EXPECT_GE(h.audible.first, h.left.at);
    EXPECT_LT(h.audible.second, h.left.at + length);
  }
  EXPECT_NEAR(full.left.gain, 1.0, 0.001);
  EXPECT_NEAR(full.right.gain, 1.0, 0.001);
  EXPECT_NEAR(lower.left.gain, LevelToAmplitude(-1500), 0.001);
}

INSTANTIATE_TEST_SUITE_P(AtTheOutputsRate, Effect,
                         ::testing::Values(EffectCase{"RefusedClick16Bit", 3},
                                           EffectCase{"DieRolls16Bit", 1},
                                           EffectCase{"PlainMove8Bit", 2},
                                           EffectCase{"Six8Bit", 5}),
                         [](const auto& param) { return std::string(param.param.what); });

// An effect recorded at 11025 Hz holds nothing above 5.5 kHz; played at
// the output's rate it must gain nothing there either: a plain resampler
// mirrors its tones into false high ones.
class LowRateEffect : public ::testing::TestWithParam<EffectCase> {};

TEST_P(LowRateEffect, GainsNoFalseHighTones) {
  const int cue = GetParam().cue;
  const auto out = Record([cue](OpenAlSound& sound) {
    sound.PlayCue(static_cast<Cue>(cue));
    std::this_thread::sleep_for(std::chrono::milliseconds(
        200 + 1000 * static_cast<long>(testing::CueSamples(cue).size()) / 11025));
  });
  ASSERT_FALSE(out.left.empty()) << "no output written";
  const double share = testing::BandShareDb(out.left, kOutputRate, 6000, 10500);
  RecordProperty("above_6khz_db", static_cast<int>(share));
  EXPECT_LT(share, -70.0) << "above 6 kHz: " << share << " dB of the whole";
}

INSTANTIATE_TEST_SUITE_P(AtHalfTheOutputsRate, LowRateEffect,
                         ::testing::Values(EffectCase{"EntryFanfare", 6}, EffectCase{"Capture", 4},
                                           EffectCase{"FailedThrow", 9}),
                         [](const auto& param) { return std::string(param.param.what); });

TEST(Playback, VoicesUseABandLimitedResampler) {
  testing::UseWaveOutput();
  OpenAlSound sound;
  ASSERT_TRUE(sound.WaitUntilLoaded(testing::kOpening));
  RecordProperty("resampler", sound.ResamplerName());
  EXPECT_NE(sound.ResamplerName().find("Sinc"), std::string::npos) << sound.ResamplerName();
}

// The loudest moments the game can make: the music and every effect at
// full level, one or more voices of each at once. Without a limiter the mix
// passes full scale; a sound card's 16-bit samples then stop at full scale
// and never wrap round to the other side.
struct LoudCase {
  const char* what;
  testing::OutputSamples samples;
  int voicesOfEach;
};

void PrintTo(const LoudCase& c, std::ostream* os) { *os << c.what; }

class Loudest : public ::testing::TestWithParam<LoudCase> {};

TEST_P(Loudest, ClampsAtFullScaleAndNeverWraps) {
  if (!testing::UseWaveOutput(GetParam().samples)) GTEST_SKIP() << "needs a process of its own";
  {
    OpenAlSound sound;
    ASSERT_TRUE(sound.WaitUntilLoaded(testing::kOpening));
    sound.PlayCue(Cue::Music);
    for (int voice = 0; voice < GetParam().voicesOfEach; ++voice) {
      for (int cue = 1; cue <= 10; ++cue) sound.PlayCue(static_cast<Cue>(cue));
    }
    std::this_thread::sleep_for(1500ms);
  }
  const auto out = testing::ReadOutput();
  ASSERT_FALSE(out.left.empty()) << "no output written";
  double peak = 0;
  std::size_t atFullScale = 0, wraps = 0;
  for (const auto* side : {&out.left, &out.right}) {
    for (std::size_t i = 0; i < side->size(); ++i) {
      const double v = (*side)[i];
      peak = std::max(peak, std::fabs(v));
      atFullScale += std::fabs(v) >= 32767.0 / 32768.0 ? 1 : 0;
      // From near the top straight to near the bottom, or back.
      if (i > 0 && std::fabs(v) > 0.9 && std::fabs((*side)[i - 1]) > 0.9 && v * (*side)[i - 1] < 0)
        ++wraps;
    }
  }
  RecordProperty("peak_permille", static_cast<int>(peak * 1000));
  RecordProperty("samples_at_full_scale", static_cast<int>(atFullScale));
  RecordProperty("samples_in_all", static_cast<int>(2 * out.left.size()));
  EXPECT_GT(peak, 1.0 - 1.0 / 32768) << "not a worst case: the mix stays below full scale";
  EXPECT_EQ(wraps, 0u);
  if (GetParam().samples == testing::OutputSamples::Int16) {
    EXPECT_LE(peak, 1.0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Mixes, Loudest,
    ::testing::Values(LoudCase{"TenEffectsOverTheMusicAsMixed", testing::OutputSamples::Float, 1},
                      LoudCase{"TenEffectsOverTheMusicSixteenBit", testing::OutputSamples::Int16,
                               1},
                      LoudCase{"ThreeVoicesOfEachAsMixed", testing::OutputSamples::Float, 3},
                      LoudCase{"ThreeVoicesOfEachSixteenBit", testing::OutputSamples::Int16, 3}),
    [](const auto& param) { return std::string(param.param.what); });

// The music is fed to the output in chunks; wherever the loop's end falls
// among them, the last sample leads straight into the first.
struct SeamCase {
  const char* what;
  long framesBeforeTheEnd;  // where the music is sent to
};

void PrintTo(const SeamCase& c, std::ostream* os) { *os << c.what; }

class Seam : public ::testing::TestWithParam<SeamCase> {};

TEST_P(Seam, MusicRunsOnOverItsSeam) {
  const auto left = testing::CueSamples(0, 0);
  const auto right = testing::CueSamples(0, 1);
  const long frames = static_cast<long>(left.size());
  const long before = GetParam().framesBeforeTheEnd;
  const auto out = Record([&](OpenAlSound& sound) {
    sound.PlayCue(Cue::Music);
    sound.SeekMusic(static_cast<double>(frames - before) / kOutputRate);
    std::this_thread::sleep_for(700ms + std::chrono::milliseconds(before * 1000 / kOutputRate));
  });
  ASSERT_FALSE(out.left.empty()) << "no output written";
  // Up to a tenth of a second before the end, then straight on with the
  // first quarter of a second.
  const long tail = std::min<long>(before, kOutputRate / 10), head = kOutputRate / 4;
  std::vector<float> seamLeft(left.end() - tail, left.end());
  seamLeft.insert(seamLeft.end(), left.begin(), left.begin() + head);
  std::vector<float> seamRight(right.end() - tail, right.end());
  seamRight.insert(seamRight.end(), right.begin(), right.begin() + head);
  const auto l = FindIn(out.left, seamLeft);
  const auto r = FindIn(out.right, seamRight);
  // (The mixer's stereo path is not bit-exact; a gap or a jump would be
  // tens of percent.)
  EXPECT_LT(l.relativeError, 0.02);
  EXPECT_LT(r.relativeError, 0.02);
  EXPECT_NEAR(l.gain, 1.0, 0.001);
  EXPECT_NEAR(r.gain, 1.0, 0.001);
  EXPECT_EQ(l.at, r.at);
}

INSTANTIATE_TEST_SUITE_P(
    Chunks, Seam,
    ::testing::Values(SeamCase{"InsideTheFirstChunk", kOutputRate / 5},
                      SeamCase{"OnAChunksEdge", 2L * OpenAlSound::kMusicChunkFrames},
                      SeamCase{"OneFrameIntoAChunk", 2L * OpenAlSound::kMusicChunkFrames + 1},
                      SeamCase{"InsideALaterChunk", 2L * OpenAlSound::kMusicChunkFrames + 1000}),
    [](const auto& param) { return std::string(param.param.what); });

// The window starts the music 300 ms after it was built; however soon it
// comes, the music begins with its first sample at its level.
TEST(Playback, MusicStartedWhileTheOutputOpensBeginsAtItsFirstSample) {
  const auto music = testing::CueSamples(0, 0);
  const std::vector<float> opening(music.begin(), music.begin() + kOutputRate / 4);
  const auto out = Record(
      [](OpenAlSound& sound) {
        sound.PlayCue(Cue::Music);  // straight after building it
        // Heard for a while once the device is ready, however long it took.
        sound.WaitUntilLoaded(testing::kOpening);
        std::this_thread::sleep_for(600ms);
      },
      Begin::AtOnce);
  ASSERT_FALSE(out.left.empty()) << "no output written";
  const auto heard = FindIn(out.left, opening);
  EXPECT_LT(heard.relativeError, 0.02);
  EXPECT_NEAR(heard.gain, 1.0, 0.001);
  EXPECT_GE(Audible(out.left).first, heard.at) << "something sounded before the music";
}

// The music asked for while the device was not ready starts when it is,
// from its first sample, at the level the slider gave it meanwhile; the
// effects of that moment do not sound late.
TEST(Playback, MusicAskedWhileTheDeviceWasHeldStartsWhenReady) {
  const auto music = testing::CueSamples(0, 0);
  const std::vector<float> opening(music.begin(), music.begin() + kOutputRate / 4);
  const auto out = RecordAcrossOpening(
      [](OpenAlSound& sound) {
        sound.PlayCue(Cue::Music);
        ApplyMusicSlider(sound, 30);
        sound.PlayCue(Cue::Refused);
      },
      [](OpenAlSound&) { std::this_thread::sleep_for(600ms); });
  ASSERT_FALSE(out.left.empty()) << "no output written";
  const auto heard = FindIn(out.left, opening);
  EXPECT_LT(heard.relativeError, 0.02);
  EXPECT_NEAR(heard.gain, LevelToAmplitude(-1500), 0.001);
  EXPECT_GE(Audible(out.left).first, heard.at) << "something sounded before the music";
  // Had the refused click sounded, it would stand far above the quiet music.
  const float loudest = *std::max_element(out.left.begin(), out.left.end(), [](float a, float b) {
    return std::fabs(a) < std::fabs(b);
  });
  EXPECT_LT(std::fabs(loudest), 0.2f);
}

TEST(Playback, SecondStartBeginsTheMusicAnew) {
  const auto music = testing::CueSamples(0, 0);
  auto slice = [&music](double from, double to) {
    return std::vector<float>(music.begin() + static_cast<long>(from * kOutputRate),
                              music.begin() + static_cast<long>(to * kOutputRate));
  };
  const auto out = Record([](OpenAlSound& sound) {
    sound.PlayCue(Cue::Music);
    sound.SeekMusic(30.0);
    std::this_thread::sleep_for(300ms);
    sound.PlayCue(Cue::Music);
    std::this_thread::sleep_for(700ms);
  });
  // Half a minute in, then the opening again.
  const auto middle = FindIn(out.left, slice(30.05, 30.15));
  const auto opening = FindIn(out.left, slice(0.1, 0.2), middle.at);
  EXPECT_LT(middle.relativeError, 0.02);
  EXPECT_LT(opening.relativeError, 0.02);
  EXPECT_GT(opening.at, middle.at);
}

// A stall of the machine longer than the music's queue lets the music run
// dry; it goes on once the stall is over.
TEST(Playback, MusicThatRanDryGoesOnAfterTheStall) {
  const auto out = Record([](OpenAlSound& sound) {
    sound.PlayCue(Cue::Music);
    // The queue holds three seconds at most; the stall begins within one.
    sound.HoldMusicStream(4500ms);
    std::this_thread::sleep_for(6500ms);
  });
  ASSERT_FALSE(out.left.empty()) << "no output written";
  const auto [first, last] = Audible(out.left);
  ASSERT_LT(first, out.left.size()) << "the music never sounded";
  // It ran dry: a second of silence after it began.
  std::size_t longestSilence = 0, silence = 0;
  for (std::size_t i = first; i < out.left.size(); ++i) {
    silence = std::fabs(out.left[i]) > 1e-6f ? 0 : silence + 1;
    longestSilence = std::max(longestSilence, silence);
  }
  EXPECT_GT(longestSilence, static_cast<std::size_t>(kOutputRate)) << "it never ran dry";
  // And it sounds again to the end.
  EXPECT_GT(last + kOutputRate / 2, out.left.size()) << "it stayed silent";
}

// Two ways to silence the game: the sliders at the bottom, and another
// application becoming active. Either way the music runs on unheard and
// comes back at the point it has reached.
struct Silencing {
  const char* what;
  std::function<void(OpenAlSound&)> silence, restore;
  int effectsPosition;
  bool beforeTheDeviceIsReady = false;
};

void PrintTo(const Silencing& s, std::ostream* os) { *os << s.what; }

class Silence : public ::testing::TestWithParam<Silencing> {};

TEST_P(Silence, MusicRunsOnUnheardAndComesBackWhereItHasGot) {
  auto music = testing::CueSamples(0, 0);
  music.resize(3 * kOutputRate);
  auto start = [&](OpenAlSound& sound) {
    GetParam().silence(sound);
    sound.PlayCue(Cue::Music);
    ApplyEffectsSlider(sound, GetParam().effectsPosition);  // and the effects' sample
  };
  auto listen = [&](OpenAlSound& sound) {
    std::this_thread::sleep_for(700ms);
    GetParam().restore(sound);
    std::this_thread::sleep_for(400ms);
  };
  const auto out = GetParam().beforeTheDeviceIsReady ? RecordAcrossOpening(start, listen)
                                                     : Record([&](OpenAlSound& sound) {
                                                         start(sound);
                                                         listen(sound);
                                                       });
  ASSERT_FALSE(out.left.empty()) << "no output written";
  const auto [first, last] = Audible(out.left);
  ASSERT_LT(first, out.left.size()) << "the music never came back";
  // Silent for a good while, then the music from where it had got to: it
  // ran on unheard all along.
  EXPECT_GT(first, kOutputRate / 5);
  const std::size_t probe = kOutputRate / 10, pastFade = 1024;
  ASSERT_GT(out.left.size(), first + pastFade + probe);
  const auto from = out.left.begin() + static_cast<long>(first + pastFade);
  std::vector<float> heard(from, from + static_cast<long>(probe));
  const auto where = FindIn(music, heard);
  EXPECT_LT(where.relativeError, 0.02);
  EXPECT_NEAR(where.gain, 1.0, 0.02);
  EXPECT_LE(where.at, first + pastFade);
  // Restarted, it would be at the fade's end; it has gone on instead.
  EXPECT_GT(where.at, pastFade + kOutputRate / 5) << "the music did not run on";
}

INSTANTIATE_TEST_SUITE_P(
    Ways, Silence,
    ::testing::Values(Silencing{"SlidersAtTheBottom",
                                [](OpenAlSound& s) { ApplyMusicSlider(s, 200); },
                                [](OpenAlSound& s) { ApplyMusicSlider(s, 0); }, 200},
                      Silencing{"Muted", [](OpenAlSound& s) { s.SetMuted(true); },
                                [](OpenAlSound& s) { s.SetMuted(false); }, 0},
                      Silencing{"MutedBeforeTheDeviceIsReady",
                                [](OpenAlSound& s) { s.SetMuted(true); },
                                [](OpenAlSound& s) { s.SetMuted(false); }, 0, true}),
    [](const auto& param) { return std::string(param.param.what); });

}  // namespace
}  // namespace kavrone
