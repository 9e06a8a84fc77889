// Levels, the two sliders and the voices of the cues.
#include <gtest/gtest.h>

#include <algorithm>

#include "Sound.h"
#include "WaveOutput.h"

namespace kavrone {
namespace {

struct LevelCase {
  int level;
  double amplitude;
};

void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.level; }

class LevelTest : public ::testing::TestWithParam<LevelCase> {};

TEST_P(LevelTest, HundredthsOfADecibelToAmplitude) {
  EXPECT_NEAR(LevelToAmplitude(GetParam().level), GetParam().amplitude, 0.0005);
}

INSTANTIATE_TEST_SUITE_P(Table, LevelTest,
                         ::testing::Values(LevelCase{0, 1.0}, LevelCase{-1500, 0.1778},
                                           LevelCase{-5000, 0.00316}, LevelCase{-10000, 0.0},
                                           LevelCase{-9999, 0.0000101}));

TEST(Level, BottomOfTheScaleIsExactSilence) { EXPECT_EQ(LevelToAmplitude(-10000), 0.0); }

// Every test with an output device writes it into a wave file.
class WithDevice : public ::testing::Test {
 protected:
  void SetUp() override { testing::UseWaveOutput(); }
};

using Slider = WithDevice;

TEST_F(Slider, EffectsSliderSetsCuesOneToTenAndPlaysTheSample) {
  Sound sound;
  ASSERT_TRUE(sound.IsOpen());
  sound.SetCueLevel(0, -1500);
  for (int position : {0, 30, 200, 30}) {
    TrackBar1Change(sound, position);
    for (int cue = 1; cue <= 10; ++cue) EXPECT_EQ(sound.CueLevel(cue), -50 * position) << cue;
    EXPECT_EQ(sound.CueLevel(0), -1500);
  }
  // Each change sounded cue 5 as a new voice at the level of that moment.
  auto gains = sound.SoundingGains(5);
  std::sort(gains.begin(), gains.end());
  ASSERT_EQ(gains.size(), 4u);
  EXPECT_FLOAT_EQ(gains[0], 0.0f);
  EXPECT_NEAR(gains[1], 0.1778, 0.001);
  EXPECT_NEAR(gains[2], 0.1778, 0.001);
  EXPECT_FLOAT_EQ(gains[3], 1.0f);
  for (int cue : {1, 2, 3, 4, 6, 7, 8, 9, 10}) EXPECT_TRUE(sound.SoundingGains(cue).empty()) << cue;
}

TEST_F(Slider, MusicSliderSetsOnlyTheMusic) {
  Sound sound;
  ASSERT_TRUE(sound.IsOpen());
  sound.PlayCue(0);
  TrackBar2Change(sound, 100);
  EXPECT_EQ(sound.CueLevel(0), -5000);
  for (int cue = 1; cue <= 10; ++cue) EXPECT_EQ(sound.CueLevel(cue), 0) << cue;
  for (int cue = 1; cue <= 10; ++cue) EXPECT_TRUE(sound.SoundingGains(cue).empty()) << cue;
  // The sounding music follows at once.
  ASSERT_EQ(sound.SoundingGains(0).size(), 1u);
  EXPECT_NEAR(sound.SoundingGains(0)[0], 0.00316, 0.0001);
}

using Voices = WithDevice;

// A quickly dragged slider or quick clicks: far more voices than the
// output's usual number of sources, every one of them sounding.
TEST_F(Voices, ManyVoicesOfOneCueAllSound) {
  Sound sound;
  ASSERT_TRUE(sound.IsOpen());
  for (int i = 0; i < 300; ++i) sound.PlayCue(3);
  EXPECT_EQ(sound.SoundingGains(3).size(), 300u);
}

TEST_F(Voices, MusicNeverHasMoreThanOneVoice) {
  Sound sound;
  ASSERT_TRUE(sound.IsOpen());
  for (int i = 0; i < 3; ++i) sound.PlayCue(0);
  EXPECT_EQ(sound.SoundingGains(0).size(), 1u);
}

TEST_F(Voices, SoundingEffectKeepsItsLevelAndTheNextTakesTheNew) {
  Sound sound;
  ASSERT_TRUE(sound.IsOpen());
  sound.PlayCue(8);
  sound.SetCueLevel(8, -1500);
  sound.PlayCue(8);
  auto gains = sound.SoundingGains(8);
  std::sort(gains.begin(), gains.end());
  ASSERT_EQ(gains.size(), 2u);
  EXPECT_NEAR(gains[0], 0.1778, 0.001);
  EXPECT_FLOAT_EQ(gains[1], 1.0f);
}

using NoDevice = WithDevice;

TEST_F(NoDevice, EveryCallReturnsAndLevelsAreStored) {
  Sound sound("no such device");
  EXPECT_FALSE(sound.IsOpen());
  for (int cue = 0; cue <= 10; ++cue) {
    sound.PlayCue(cue);
    sound.SetCueLevel(cue, -100 * cue);
  }
  TrackBar1Change(sound, 40);
  TrackBar2Change(sound, 60);
  sound.SetMuted(true);
  sound.SeekMusic(10.0);
  EXPECT_EQ(sound.CueLevel(0), -3000);
  for (int cue = 1; cue <= 10; ++cue) {
    EXPECT_EQ(sound.CueLevel(cue), -2000);
    EXPECT_TRUE(sound.SoundingGains(cue).empty());
  }
}

}  // namespace
}  // namespace kavrone
