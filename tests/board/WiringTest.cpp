// The window's wiring: what the controls and the window's own steps set off.
#include "WindowFixture.h"

namespace kavrone {
namespace {

TEST(Wiring, TheMusicStartsAboutThreeHundredMillisecondsAfterTheWindowIsBuilt) {
  RecordingSound sound;
  QElapsedTimer clock;
  clock.start();
  GameWindow window(sound);
  window.Start();
  EXPECT_EQ(sound.Count(Cue::Music), 0);
  ASSERT_TRUE(Eventually([&] { return sound.Count(Cue::Music) == 1; }, 3000));
  EXPECT_GE(clock.elapsed(), 295);
  // At the music slider's level: 30 steps of half a decibel down.
  EXPECT_EQ(sound.CueLevel(Cue::Music), -1500);
  QTest::qWait(400);
  EXPECT_EQ(sound.Count(Cue::Music), 1) << "the music starts once";
}

TEST_F(WindowTest, TheMusicSliderSetsTheMusicsLevel) {
  ui->musicSlider->setValue(100);
  EXPECT_EQ(sound.CueLevel(Cue::Music), -5000);
  ui->musicSlider->setValue(0);
  EXPECT_EQ(sound.CueLevel(Cue::Music), 0);
  for (int cue = CueNumber(Cue::DieRolls); cue <= CueNumber(Cue::GameOver); ++cue) {
    EXPECT_EQ(sound.CueLevel(static_cast<Cue>(cue)), 0) << "the effects stay";
  }
}

TEST_F(WindowTest, TheEffectsSliderSetsTheTenEffectsAndPlaysTheSix) {
  const int sixes = sound.Count(Cue::Six);
  ui->effectsSlider->setValue(40);
  for (int cue = CueNumber(Cue::DieRolls); cue <= CueNumber(Cue::GameOver); ++cue) {
    EXPECT_EQ(sound.CueLevel(static_cast<Cue>(cue)), -2000) << CueName(static_cast<Cue>(cue));
  }
  EXPECT_NE(sound.CueLevel(Cue::Music), -2000);
  EXPECT_EQ(sound.Count(Cue::Six), sixes + 1);
}

TEST_F(WindowTest, ALanguageSwitchRenewsTheSeeThroughShapeFromWhatShowsNow) {
  // A bare patch of the card, away from the board and the controls.
  const QPoint bare(40, 300);
  ASSERT_TRUE(window->mask().contains(bare));
  // With the card gone, the grey shows there: a switch must cut it away.
  ui->card->hide();
  ui->flags[static_cast<std::size_t>(Language::English)]->click();
  EXPECT_TRUE(Eventually([&] { return !window->mask().contains(bare); }, 1000));
  ui->card->show();
  ui->flags[static_cast<std::size_t>(Language::Czech)]->click();
  EXPECT_TRUE(Eventually([&] { return window->mask().contains(bare); }, 1000));
}

}  // namespace
}  // namespace kavrone
