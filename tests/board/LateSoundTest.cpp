/*
 * Checks a sound that creates the real one late: on Open, on the first cue played, or just after a
 * window's first paint. Until then it keeps levels and muting itself and hands them on when it
 * opens. It must open once only, whichever way comes first.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>
#include <memory>

#include "LateSound.h"
#include "RecordingSound.h"

namespace kavrone {
namespace {

// A late sound over a recording one, counting how often it was opened.
struct LateOverRecording {
  // Null until the sound opens; after that it points at an object the late sound owns. The
  // function below captures `this`, so this struct must not be copied or moved.
  RecordingSound* real = nullptr;
  int opened = 0;
  LateSound sound{[this]() -> std::unique_ptr<Sound> {
    ++opened;
    auto recording = std::make_unique<RecordingSound>();
    real = recording.get();
    return recording;
  }};
};

TEST(LateSound, KeepsLevelsAndMutingUntilItOpensThenHandsThemOn) {
  LateOverRecording late;
  // Every cue its own level, the last one asked for each time.
  for (int cue = 0; cue < kCueCount; ++cue) {
    late.sound.SetCueLevel(static_cast<Cue>(cue), -7 * (cue + 1));
    late.sound.SetCueLevel(static_cast<Cue>(cue), -100 * (cue + 1));
  }
  // Replaces the level the loop gave to Music: -50 * 30 = -1500.
  ApplyMusicSlider(late.sound, 30);
  late.sound.SetCueLevel(Cue::Capture, -10000);
  late.sound.SetMuted(true);
  EXPECT_EQ(late.opened, 0);
  EXPECT_EQ(late.sound.CueLevel(Cue::Music), -1500);
  EXPECT_EQ(late.sound.CueLevel(Cue::Capture), -10000);

  late.sound.Open();
  ASSERT_EQ(late.opened, 1);
  for (int cue = 0; cue < kCueCount; ++cue) {
    EXPECT_EQ(late.real->CueLevel(static_cast<Cue>(cue)),
              late.sound.CueLevel(static_cast<Cue>(cue)))
        << "cue " << cue;
  }
  // The loop's second level, -100 * (10 + 1), not its first, -77: the last one asked for wins.
  EXPECT_EQ(late.real->CueLevel(Cue::GameOver), -1100);
  EXPECT_EQ(late.real->CueLevel(Cue::Music), -1500);
  EXPECT_TRUE(late.real->muted);
}

TEST(LateSound, ACueAskedForBeforeTheFirstPaintOpensItAndPlays) {
  LateOverRecording late;
  late.sound.PlayCue(Cue::Music);
  late.sound.PlayCue(Cue::DieRolls);
  // Already opened by the first cue, so this call must do nothing.
  late.sound.Open();
  EXPECT_EQ(late.opened, 1);
  EXPECT_EQ(late.real->played, (std::vector<Cue>{Cue::Music, Cue::DieRolls}));
}

TEST(LateSound, OnceOpenEveryCallGoesThrough) {
  LateOverRecording late;
  late.sound.Open();
  late.sound.SetCueLevel(Cue::Six, -700);
  late.sound.SetMuted(true);
  late.sound.PlayCue(Cue::Six);
  EXPECT_EQ(late.real->CueLevel(Cue::Six), -700);
  EXPECT_TRUE(late.real->muted);
  EXPECT_EQ(late.real->played, std::vector<Cue>{Cue::Six});
}

TEST(LateSound, OpensJustAfterTheWindowsFirstPaint) {
  LateOverRecording late;
  QWidget window;
  window.resize(120, 80);
  late.sound.OpenAfterFirstPaint(window);
  QCoreApplication::processEvents();
  EXPECT_EQ(late.opened, 0) << "opened before the window was shown";
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  EXPECT_TRUE(QTest::qWaitFor([&late] { return late.opened == 1; }));
  // A second paint must not open it again.
  window.repaint();
  QCoreApplication::processEvents();
  EXPECT_EQ(late.opened, 1);
}

}  // namespace
}  // namespace kavrone
