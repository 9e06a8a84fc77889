// The volume sliders and the buttons as a player works them: by key and by
// mouse, every change heard.

#include <QSignalSpy>
#include <QWheelEvent>
#include <vector>

#include "WindowFixture.h"

namespace kavrone {
namespace {

// One key and where it leaves a thumb that starts at 50. The name becomes the test's name, so it
// must be unique and made of letters and digits.
struct SliderKey {
  const char* name;
  Qt::Key key;
  int after;  // the position after the key, from 50
};

class SliderKeys : public WindowTest, public ::testing::WithParamInterface<SliderKey> {};

// Both sliders, from the middle of their track: whatever the key does to the
// thumb, its handler runs at the key's press and again at its release.
TEST_P(SliderKeys, MoveTheThumbAndRunTheHandlerAtPressAndRelease) {
  const SliderKey& c = GetParam();
  VolumeSlider* effects = ui->effectsSlider;
  VolumeSlider* music = ui->musicSlider;

  effects->setValue(50);
  effects->setFocus();
  // The effects handler plays the Six cue each time it runs, so this count tells how often it ran.
  // It is taken after setValue, so that nothing heard during the setup is counted.
  const int sixes = sound.Count(Cue::Six);
  QTest::keyPress(effects, c.key);
  EXPECT_EQ(effects->value(), c.after);
  EXPECT_EQ(sound.Count(Cue::Six), sixes + 1) << "at the press";
  // A level is -50 times the position: 0 at the top is the loudest, 51 gives -2550, and 200 at the
  // bottom gives -10000.
  EXPECT_EQ(sound.CueLevel(Cue::DieRolls), -50 * c.after);
  QTest::keyRelease(effects, c.key);
  EXPECT_EQ(sound.Count(Cue::Six), sixes + 2) << "at the release";

  music->setValue(50);
  music->setFocus();
  // Music has no sample to count, so a false level is planted and the handler shows itself by
  // overwriting it. Real levels run from 0 down to -10000.
  sound.SetCueLevel(Cue::Music, 1);  // not a level any position gives
  QTest::keyPress(music, c.key);
  EXPECT_EQ(music->value(), c.after);
  EXPECT_EQ(sound.CueLevel(Cue::Music), -50 * c.after) << "at the press";
  // The value does not change at the release, so without planting the false level again a second
  // run of the handler could not be told from the first.
  sound.SetCueLevel(Cue::Music, 1);
  QTest::keyRelease(music, c.key);
  EXPECT_EQ(sound.CueLevel(Cue::Music), -50 * c.after) << "at the release";
}

// Down and Right toward the bottom (silence), Up and Left toward the top; the
// page step is nothing.
INSTANTIATE_TEST_SUITE_P(
    Keys, SliderKeys,
    ::testing::Values(SliderKey{"Down", Qt::Key_Down, 51}, SliderKey{"Right", Qt::Key_Right, 51},
                      SliderKey{"Up", Qt::Key_Up, 49}, SliderKey{"Left", Qt::Key_Left, 49},
                      SliderKey{"PageDown", Qt::Key_PageDown, 50},
                      SliderKey{"PageUp", Qt::Key_PageUp, 50}, SliderKey{"Home", Qt::Key_Home, 0},
                      SliderKey{"End", Qt::Key_End, 200}),
    [](const ::testing::TestParamInfo<SliderKey>& key) { return std::string(key.param.name); });

// Turns the mouse wheel over a slider by `angle` eighths of a degree (a
// notch is 120), away from the player when positive.
void Roll(VolumeSlider* slider, int angle) {
  // The event is aimed at the middle of the thumb and carries only an angle, no pixel distance.
  // sendEvent returns after the slider has handled it, so callers can check the result at once.
  const QPointF at = slider->Thumb().center();
  QWheelEvent wheel(at, slider->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(slider, &wheel);
}

// The angles are sent as separate wheel events, in order, to a slider that starts at `from`.
struct WheelTurn {
  const char* name;
  int from;
  std::vector<int> angles;
  int after;
  int heard;  // how often the effects slider's sample sounds
};

class SliderWheel : public WindowTest, public ::testing::WithParamInterface<WheelTurn> {};

// Both sliders follow the wheel, a notch at a time; every notch counts as a
// change like any other, also one at the end of the track.
TEST_P(SliderWheel, MovesTheThumbAFewStepsANotchAndRunsTheHandler) {
  const WheelTurn& c = GetParam();
  VolumeSlider* effects = ui->effectsSlider;
  effects->setValue(c.from);
  const int sixes = sound.Count(Cue::Six);
  for (int angle : c.angles) Roll(effects, angle);
  EXPECT_EQ(effects->value(), c.after);
  EXPECT_EQ(sound.Count(Cue::Six), sixes + c.heard);
  // A notch is four steps, so one notch away from 50 ends at 46 and a level of -2300.
  EXPECT_EQ(sound.CueLevel(Cue::Capture), -50 * c.after);

  VolumeSlider* music = ui->musicSlider;
  music->setValue(c.from);
  sound.SetCueLevel(Cue::Music, 1);  // not a level any position gives
  for (int angle : c.angles) Roll(music, angle);
  EXPECT_EQ(music->value(), c.after);
  // When no whole notch came together the handler must not run, and the planted 1 is still there.
  EXPECT_EQ(sound.CueLevel(Cue::Music), c.heard > 0 ? -50 * c.after : 1);
}

// The handler runs once per event that completes a notch, not once per notch: 240 in one event
// moves 8 steps, from 50 to 42, and is heard once. Two events of 60 make one notch at the second.
// 60, -60, 60 never gathers 120, so nothing moves. From 2, the first notch stops at 0 and the
// second moves nothing, yet both are heard.
INSTANTIATE_TEST_SUITE_P(
    Turns, SliderWheel,
    ::testing::Values(WheelTurn{"OneNotchAwayIsLouder", 50, {120}, 46, 1},
                      WheelTurn{"OneNotchBackIsSofter", 50, {-120}, 54, 1},
                      WheelTurn{"TwoNotchesAtOnce", 50, {240}, 42, 1},
                      WheelTurn{"HalfNotchesAddUp", 50, {60, 60}, 46, 1},
                      WheelTurn{"HalfANotchMovesNothingYet", 50, {60}, 50, 0},
                      WheelTurn{"ATurnBackDropsAHalfNotch", 50, {60, -60, 60}, 50, 0},
                      WheelTurn{"AtTheTopStillHeard", 2, {120, 120}, 0, 2},
                      WheelTurn{"AtTheBottomStillHeard", 198, {-120, -120}, 200, 2}),
    [](const ::testing::TestParamInfo<WheelTurn>& turn) { return std::string(turn.param.name); });

// Qt's valueChanged stays silent when the value is the same, so a handler that hung on that signal
// alone would miss this key. The click is a press and a release, hence two runs.
TEST_F(WindowTest, AKeyAtTheEndOfTheTrackStillRunsTheHandler) {
  VolumeSlider* effects = ui->effectsSlider;
  effects->setValue(0);
  effects->setFocus();
  const int sixes = sound.Count(Cue::Six);
  QTest::keyClick(effects, Qt::Key_Up);
  EXPECT_EQ(effects->value(), 0);
  EXPECT_EQ(sound.Count(Cue::Six), sixes + 2);
}

// A point of the track well below the thumb.
QPoint BelowTheThumb(const VolumeSlider* slider) {
  // The point lies 40 pixels under the thumb but at least 3 inside the widget's lower edge, so the
  // click still lands on a short slider. It depends on where the thumb is now, so set the value
  // first.
  const QRect thumb = slider->Thumb();
  return QPoint(thumb.center().x(), std::min(slider->height() - 3, thumb.bottom() + 40));
}

TEST_F(WindowTest, AClickOnTheTrackLeavesTheThumbAndRunsTheHandlerAtPressAndRelease) {
  VolumeSlider* effects = ui->effectsSlider;
  effects->setValue(20);
  const int sixes = sound.Count(Cue::Six);
  // Press and release are sent apart so that each can be counted by itself; mouseClick would send
  // both before the first check.
  QTest::mousePress(effects, Qt::LeftButton, {}, BelowTheThumb(effects));
  EXPECT_EQ(sound.Count(Cue::Six), sixes + 1) << "at the press";
  QTest::mouseRelease(effects, Qt::LeftButton, {}, BelowTheThumb(effects));
  EXPECT_EQ(sound.Count(Cue::Six), sixes + 2) << "at the release";
  EXPECT_EQ(effects->value(), 20);

  VolumeSlider* music = ui->musicSlider;
  music->setValue(20);
  sound.SetCueLevel(Cue::Music, 1);
  QTest::mouseClick(music, Qt::LeftButton, {}, BelowTheThumb(music));
  EXPECT_EQ(music->value(), 20);
  EXPECT_EQ(sound.CueLevel(Cue::Music), -50 * 20);
}

// Some Qt styles let a certain mouse button send the thumb straight to the clicked point. Here
// none may, whichever style is in use. The value is set again for each button, so that one failure
// does not spill into the next.
TEST_F(WindowTest, NoButtonSetsTheThumbWhereTheTrackIsClicked) {
  for (Qt::MouseButton button : {Qt::LeftButton, Qt::MiddleButton, Qt::RightButton}) {
    ui->musicSlider->setValue(20);
    QTest::mouseClick(ui->musicSlider, button, {}, BelowTheThumb(ui->musicSlider));
    EXPECT_EQ(ui->musicSlider->value(), 20) << button;
  }
}

TEST_F(WindowTest, TheEndOfADragRunsTheHandlerOnceMore) {
  VolumeSlider* effects = ui->effectsSlider;
  effects->setValue(0);
  const QPoint grip = effects->Thumb().center();
  const int beforePress = sound.Count(Cue::Six);
  QTest::mousePress(effects, Qt::LeftButton, {}, grip);
  EXPECT_EQ(sound.Count(Cue::Six), beforePress) << "a press on the thumb moves nothing yet";
  QTest::mouseMove(effects, grip + QPoint(0, 40));
  const int moved = effects->value();
  // The exact position depends on the length of the track, so only a lower bound is asked for; the
  // level is then checked against the value actually reached.
  EXPECT_GT(moved, 20);
  EXPECT_EQ(sound.CueLevel(Cue::GameOver), -50 * moved);
  // Counted anew after the move, because the drag itself may already have run the handler. What is
  // added from here on belongs to the release.
  const int sixes = sound.Count(Cue::Six);
  QTest::mouseRelease(effects, Qt::LeftButton, {}, grip + QPoint(0, 40));
  EXPECT_EQ(effects->value(), moved);
  EXPECT_EQ(sound.Count(Cue::Six), sixes + 1);
}

TEST_F(WindowTest, TheThumbIsTenPixelsLongAndRunsTheWholeTrack) {
  for (VolumeSlider* slider : {ui->effectsSlider, ui->musicSlider}) {
    slider->setValue(0);
    const QRect top = slider->Thumb();
    EXPECT_EQ(top.height(), 10) << slider->objectName().toStdString();
    slider->setValue(200);
    const QRect bottom = slider->Thumb();
    EXPECT_EQ(bottom.height(), 10);
    // With the height fixed at 10, these two bounds say that the thumb at 0 starts within the
    // first 4 pixels and at 200 ends close to the widget's lower edge.
    EXPECT_LT(top.top(), 4);
    EXPECT_GT(bottom.bottom(), slider->height() - 5);
  }
}

// The button is a pointer to a member, not to a button: the cases are built before any window
// exists, and each test looks the button up in its own window.
struct ButtonKey {
  const char* name;
  QPushButton* BoardControls::*button;
  Qt::Key key;
};

class ButtonKeys : public WindowTest, public ::testing::WithParamInterface<ButtonKey> {};

TEST_P(ButtonKeys, ClickTheFocusedButton) {
  const ButtonKey& c = GetParam();
  QPushButton* button = (*ui).*c.button;
  // Only counted here: the test's own application goes on.
  QObject::disconnect(button, &QPushButton::clicked, nullptr, nullptr);
  // The spy must come after the disconnect, which drops every receiver of the signal and would
  // take the spy with it.
  QSignalSpy clicks(button, &QPushButton::clicked);
  button->setFocus();
  QTest::keyClick(button, c.key);
  EXPECT_EQ(clicks.count(), 1);
}

// Return and Enter are two keys to Qt, the second on the number pad. A plain QPushButton answers
// Space by itself but those two only under certain settings, so they are tried separately.
INSTANTIATE_TEST_SUITE_P(
    Keys, ButtonKeys,
    ::testing::Values(ButtonKey{"NewGameByReturn", &BoardControls::newGameButton, Qt::Key_Return},
                      ButtonKey{"NewGameByEnter", &BoardControls::newGameButton, Qt::Key_Enter},
                      ButtonKey{"NewGameBySpace", &BoardControls::newGameButton, Qt::Key_Space},
                      ButtonKey{"MinimiseByReturn", &BoardControls::minimiseButton, Qt::Key_Return},
                      ButtonKey{"MinimiseBySpace", &BoardControls::minimiseButton, Qt::Key_Space},
                      ButtonKey{"QuitByEnter", &BoardControls::quitButton, Qt::Key_Enter},
                      ButtonKey{"QuitBySpace", &BoardControls::quitButton, Qt::Key_Space}),
    [](const ::testing::TestParamInfo<ButtonKey>& key) { return std::string(key.param.name); });

// Each step asks for another language than the step before, so every click after the first has to
// make a real change. The flags are indexed by the value of Language.
TEST_F(WindowTest, ReturnOnAFlagSwitchesTheLanguage) {
  for (Language language : {Language::French, Language::English, Language::Czech}) {
    QPushButton* flag = ui->flags[static_cast<std::size_t>(language)];
    flag->setFocus();
    QTest::keyClick(flag, Qt::Key_Return);
    EXPECT_EQ(window->CurrentLanguage(), language);
    EXPECT_EQ(ui->newGameButton->text(), QString::fromUtf8(LanguageTexts(language).newGame));
  }
}

}  // namespace
}  // namespace kavrone
