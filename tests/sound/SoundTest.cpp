// Levels, the two sliders and the voices of the cues.
#include <gtest/gtest.h>

#include <algorithm>

#include "OpenAlSound.h"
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
  OpenAlSound sound;
  ASSERT_TRUE(sound.WaitUntilLoaded(testing::kOpening));
  sound.SetCueLevel(Cue::Music, -1500);
  for (int position : {0, 30, 200, 30}) {
    ApplyEffectsSlider(sound, position);
    for (int cue = 1; cue <= 10; ++cue) EXPECT_EQ(sound.CueLevel(static_cast<Cue>(cue)), -50 * position) << cue;
    EXPECT_EQ(sound.CueLevel(Cue::Music), -1500);
  }
  // Each change sounded cue 5 as a new voice at the level of that moment.
  auto gains = sound.SoundingGains(Cue::Six);
  std::sort(gains.begin(), gains.end());
  ASSERT_EQ(gains.size(), 4u);
  EXPECT_FLOAT_EQ(gains[0], 0.0f);
  EXPECT_NEAR(gains[1], 0.1778, 0.001);
  EXPECT_NEAR(gains[2], 0.1778, 0.001);
  EXPECT_FLOAT_EQ(gains[3], 1.0f);
  for (int cue : {1, 2, 3, 4, 6, 7, 8, 9, 10}) EXPECT_TRUE(sound.SoundingGains(static_cast<Cue>(cue)).empty()) << cue;
}

TEST_F(Slider, MusicSliderSetsOnlyTheMusic) {
  OpenAlSound sound;
  ASSERT_TRUE(sound.WaitUntilLoaded(testing::kOpening));
  sound.PlayCue(Cue::Music);
  ApplyMusicSlider(sound, 100);
  EXPECT_EQ(sound.CueLevel(Cue::Music), -5000);
  for (int cue = 1; cue <= 10; ++cue) EXPECT_EQ(sound.CueLevel(static_cast<Cue>(cue)), 0) << cue;
  for (int cue = 1; cue <= 10; ++cue) EXPECT_TRUE(sound.SoundingGains(static_cast<Cue>(cue)).empty()) << cue;
  // The sounding music follows at once.
  ASSERT_EQ(sound.SoundingGains(Cue::Music).size(), 1u);
  EXPECT_NEAR(sound.SoundingGains(Cue::Music)[0], 0.00316, 0.0001);
}

using Voices = WithDevice;

// A quickly dragged slider or quick clicks: far more voices than the
// output's usual number of sources, every one of them sounding.
TEST_F(Voices, ManyVoicesOfOneCueAllSound) {
  OpenAlSound sound;
  ASSERT_TRUE(sound.WaitUntilLoaded(testing::kOpening));
  for (int i = 0; i < 300; ++i) sound.PlayCue(Cue::Refused);
  EXPECT_EQ(sound.SoundingGains(Cue::Refused).size(), 300u);
}

TEST_F(Voices, MusicNeverHasMoreThanOneVoice) {
  OpenAlSound sound;
  ASSERT_TRUE(sound.WaitUntilLoaded(testing::kOpening));
  for (int i = 0; i < 3; ++i) sound.PlayCue(Cue::Music);
  EXPECT_EQ(sound.SoundingGains(Cue::Music).size(), 1u);
}

TEST_F(Voices, SoundingEffectKeepsItsLevelAndTheNextTakesTheNew) {
  OpenAlSound sound;
  ASSERT_TRUE(sound.WaitUntilLoaded(testing::kOpening));
  sound.PlayCue(Cue::Winner);
  sound.SetCueLevel(Cue::Winner, -1500);
  sound.PlayCue(Cue::Winner);
  auto gains = sound.SoundingGains(Cue::Winner);
  std::sort(gains.begin(), gains.end());
  ASSERT_EQ(gains.size(), 2u);
  EXPECT_NEAR(gains[0], 0.1778, 0.001);
  EXPECT_FLOAT_EQ(gains[1], 1.0f);
}

using NoDevice = WithDevice;

TEST_F(NoDevice, EveryCallReturnsAndLevelsAreStored) {
  OpenAlSound sound("no such device");
  EXPECT_FALSE(sound.WaitUntilLoaded(testing::kOpening));
  for (int cue = 0; cue <= 10; ++cue) {
    sound.PlayCue(static_cast<Cue>(cue));
    sound.SetCueLevel(static_cast<Cue>(cue), -100 * cue);
  }
  ApplyEffectsSlider(sound, 40);
  ApplyMusicSlider(sound, 60);
  sound.SetMuted(true);
  sound.SeekMusic(10.0);
  EXPECT_EQ(sound.CueLevel(Cue::Music), -3000);
  for (int cue = 1; cue <= 10; ++cue) {
    EXPECT_EQ(sound.CueLevel(static_cast<Cue>(cue)), -2000);
    EXPECT_TRUE(sound.SoundingGains(static_cast<Cue>(cue)).empty());
  }
}

}  // namespace
}  // namespace kavrone
