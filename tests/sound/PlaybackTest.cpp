// What the output device really plays, read back from the wave file it
// writes. These wait on the device (a second or so each), not on the game.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <thread>

#include "Sound.h"
#include "WaveOutput.h"

namespace kavrone {
namespace {

using namespace std::chrono_literals;
using testing::FindIn;
using testing::kOutputRate;

// Runs `play` on a fresh output and returns everything it wrote.
testing::Output Record(const std::function<void(Sound&)>& play) {
  testing::UseWaveOutput();
  {
    Sound sound;
    if (!sound.IsOpen()) return {};
    play(sound);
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

TEST(Playback, EffectSoundsWholeCentredAndAtItsLevel) {
  const auto cue = testing::CueSamples(3);  // the refused click, 16 bits at the output's rate
  const auto out = Record([](Sound& sound) {
    sound.PlayCue(3);
    std::this_thread::sleep_for(700ms);
    sound.SetCueLevel(3, -1500);
    sound.PlayCue(3);
    std::this_thread::sleep_for(700ms);
  });
  ASSERT_FALSE(out.left.empty()) << "no output written";

  const auto full = FindIn(out.left, cue);
  const auto lower = FindIn(out.left, cue, full.at + cue.size());
  // Played sample for sample, as recorded...
  EXPECT_LT(full.relativeError, 0.001);
  EXPECT_LT(lower.relativeError, 0.001);
  // ...at the second voice's level...
  EXPECT_NEAR(lower.gain / full.gain, LevelToAmplitude(-1500), 0.002);
  // ...in the middle...
  EXPECT_NEAR(FindIn(out.right, cue).gain, full.gain, 1e-4);
  // ...and no longer than the sound: silence before, between and after.
  EXPECT_GE(Audible(out.left).first, full.at);
  EXPECT_GE(Audible(out.left, full.at + cue.size()).first, lower.at);
  EXPECT_LT(Audible(out.left).second, lower.at + cue.size());
}

TEST(Playback, MusicRunsOnOverItsSeam) {
  const auto left = testing::CueSamples(0, 0);
  const auto right = testing::CueSamples(0, 1);
  const double length = static_cast<double>(left.size()) / kOutputRate;
  const auto out = Record([&](Sound& sound) {
    sound.PlayCue(0);
    sound.SeekMusic(length - 0.2);
    std::this_thread::sleep_for(600ms);
  });
  ASSERT_FALSE(out.left.empty()) << "no output written";
  // The last tenth of a second, then straight on with the first ones.
  const std::size_t tail = kOutputRate / 10, head = kOutputRate / 4;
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

TEST(Playback, SecondStartBeginsTheMusicAnew) {
  auto opening = testing::CueSamples(0, 0);
  opening.resize(kOutputRate);
  const auto out = Record([](Sound& sound) {
    sound.PlayCue(0);
    sound.SeekMusic(30.0);
    std::this_thread::sleep_for(200ms);
    sound.PlayCue(0);
    std::this_thread::sleep_for(400ms);
  });
  ASSERT_GT(out.left.size(), static_cast<std::size_t>(kOutputRate / 4));
  const std::vector<float> last(out.left.end() - kOutputRate / 10, out.left.end());
  const auto where = FindIn(opening, last);
  EXPECT_LT(where.relativeError, 0.02);
  EXPECT_LT(where.at, static_cast<std::size_t>(kOutputRate / 2)) << "the music went on instead";
}

// Two ways to silence the game: the sliders at the bottom, and another
// application becoming active. Either way the music runs on unheard and
// comes back at the point it has reached.
struct Silencing {
  const char* what;
  std::function<void(Sound&)> silence, restore;
  int effectsPosition;
};

void PrintTo(const Silencing& s, std::ostream* os) { *os << s.what; }

class Silence : public ::testing::TestWithParam<Silencing> {};

TEST_P(Silence, MusicRunsOnUnheardAndComesBackWhereItHasGot) {
  auto music = testing::CueSamples(0, 0);
  music.resize(3 * kOutputRate);
  const auto out = Record([&](Sound& sound) {
    GetParam().silence(sound);
    sound.PlayCue(0);
    TrackBar1Change(sound, GetParam().effectsPosition);  // and the effects' sample
    std::this_thread::sleep_for(700ms);
    GetParam().restore(sound);
    std::this_thread::sleep_for(400ms);
  });
  ASSERT_FALSE(out.left.empty()) << "no output written";
  const auto [first, last] = Audible(out.left);
  ASSERT_LT(first, out.left.size()) << "the music never came back";
  // Silent for most of the 0.7 s, then the music from where it had got to.
  EXPECT_GT(first, kOutputRate / 2);
  const std::size_t probe = kOutputRate / 10;
  // Past the mixer's short fade-in of the new gain.
  const auto from = out.left.begin() + static_cast<long>(first) + 1024;
  ASSERT_GT(out.left.end() - from, static_cast<long>(probe));
  std::vector<float> heard(from, from + static_cast<long>(probe));
  const auto where = FindIn(music, heard);
  EXPECT_LT(where.relativeError, 0.02);
  EXPECT_NEAR(where.gain, 1.0, 0.02);
  EXPECT_GT(where.at, static_cast<std::size_t>(kOutputRate / 2)) << "the music started again";
  EXPECT_LT(where.at, static_cast<std::size_t>(kOutputRate * 2));
}

INSTANTIATE_TEST_SUITE_P(Ways, Silence,
                         ::testing::Values(Silencing{"SlidersAtTheBottom",
                                                     [](Sound& s) { TrackBar2Change(s, 200); },
                                                     [](Sound& s) { TrackBar2Change(s, 0); }, 200},
                                           Silencing{"Muted", [](Sound& s) { s.SetMuted(true); },
                                                     [](Sound& s) { s.SetMuted(false); }, 0}),
                         [](const auto& param) { return std::string(param.param.what); });

}  // namespace
}  // namespace kavrone
