/*
 * Drives the seat boxes, name edits, flags, buttons and slider of a real window through clicks,
 * keys and table calls. The checks then compare the table's state, the exact texts and the drawn
 * pixels with what is expected. Tests of behaviour set up seats, act and read back, while tests of
 * looks grab a control before and after one change and count the pixels that differ. Seat numbers
 * run from 1, and a language's own value picks its flag. Order matters in the setup: a caption
 * written by hand must follow the change of kind, which writes its own.
 */
#include <QSignalSpy>
#include <QStyleOptionButton>
#include <algorithm>

#include "WindowFixture.h"

namespace kavrone {
namespace {

using SeatsTest = WindowTest;

// Seat 2 starts as Human, so the three clicks bring it back to where it began. The name edit is
// shown for a Human alone and is hidden for the other two kinds.
TEST_F(SeatsTest, ThreeClicksCycleNobodyComputerHuman) {
  QCheckBox* box = ui->seatBoxes[2];
  QLineEdit* edit = ui->nameEdits[2];
  ASSERT_EQ(box->checkState(), Qt::Checked);
  EXPECT_TRUE(edit->isVisible());

  // The point (6, 8) is on the left of the box, before x = 16, where the drawing test below takes
  // the caption to begin.
  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, 8));
  EXPECT_EQ(table().SeatKind(2), PlayerKind::Nobody);
  EXPECT_EQ(box->text(), QStringLiteral("Nikdo"));
  EXPECT_FALSE(edit->isVisible());

  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, 8));
  EXPECT_EQ(table().SeatKind(2), PlayerKind::Computer);
  EXPECT_EQ(box->text(), QString::fromUtf8("Počítač"));
  EXPECT_FALSE(edit->isVisible());

  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, 8));
  EXPECT_EQ(table().SeatKind(2), PlayerKind::Human);
  EXPECT_EQ(box->text(), QString::fromUtf8("Člověk"));
  EXPECT_TRUE(edit->isVisible());
  // Reaching Human also moves the focus into the name edit, so that a name can be typed at once.
  EXPECT_EQ(QApplication::focusWidget(), edit);
}

// Two steps from Human end at Computer. A third would reach Human, where the focus leaves the box
// for the name edit.
TEST_F(SeatsTest, SpaceOnAFocusedBoxStepsTheCycle) {
  QCheckBox* box = ui->seatBoxes[1];
  box->setFocus();
  QTest::keyClick(box, Qt::Key_Space);
  EXPECT_EQ(table().SeatKind(1), PlayerKind::Nobody);
  box->setFocus();
  QTest::keyClick(box, Qt::Key_Space);
  EXPECT_EQ(table().SeatKind(1), PlayerKind::Computer);
}

TEST_F(SeatsTest, StateSetByTheProgramRunsTheHandlerOnceAndNeverForItsOwnState) {
  QCheckBox* box = ui->seatBoxes[3];
  // The spy is made after the window is set up, so it counts only the changes of this test.
  QSignalSpy changes(box, &QCheckBox::stateChanged);
  table().SetSeatKind(3, PlayerKind::Computer);
  EXPECT_EQ(changes.count(), 1);
  EXPECT_EQ(box->text(), QString::fromUtf8("Počítač"));
  EXPECT_FALSE(ui->nameEdits[3]->isVisible());
  table().SetSeatKind(3, PlayerKind::Computer);
  // The box is already in this state, so Qt emits no signal and the handler behind it does not
  // run.
  EXPECT_EQ(changes.count(), 1);
  // The caption was not rewritten either.
  table().SetSeatCaption(3, "3");
  // The caption "3" serves as a marker here: a handler that ran again would put "Počítač" back
  // over it.
  table().SetSeatKind(3, PlayerKind::Computer);
  EXPECT_EQ(box->text(), QStringLiteral("3"));
}

TEST_F(SeatsTest, ADisabledBoxLeavesItsNameEditAsItIs) {
  // Disabling has to come before the change of kind. On an enabled box the change to Nobody would
  // hide the name edit, and here the edit has to stay.
  table().EnableSeat(4, false);
  table().SetSeatKind(4, PlayerKind::Nobody);
  EXPECT_EQ(ui->seatBoxes[4]->text(), QStringLiteral("Nikdo"));
  EXPECT_TRUE(ui->nameEdits[4]->isVisible());
  // A disabled box cannot be clicked.
  QTest::mouseClick(ui->seatBoxes[4], Qt::LeftButton, {}, QPoint(6, 8));
  // A click that got through would have stepped the seat from Nobody to Computer.
  EXPECT_EQ(table().SeatKind(4), PlayerKind::Nobody);
}

TEST_F(SeatsTest, TypedNamesSurviveNewGameAndLanguages) {
  QTest::keyClicks(ui->nameEdits[1], QStringLiteral("Bela"));
  // keyClicks reduces each character to Latin-1, which has no ř, so this letter is inserted
  // directly. It lands at the cursor, after "Bela".
  ui->nameEdits[1]->insert(QString::fromUtf8("ř"));
  ui->newGameButton->click();
  ui->flags[1]->click();
  EXPECT_EQ(ui->nameEdits[1]->text(), QString::fromUtf8("Belař"));
}

// One row of expected texts, held as UTF-8 and decoded by the test. titlePicture is the object
// name of the title that should be visible, and name becomes the end of the test's name.
struct LanguageCase {
  const char* name;
  Language language;
  const char* title;
  const char* titlePicture;
  const char* newGame;
  const char* human;
  const char* nobody;
  const char* computer;
  const char* gameOver;
};

class Languages : public WindowTest, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(Languages, EveryTextOfTheLanguageExactly) {
  const LanguageCase& c = GetParam();
  // Start from another language so the switch shows.
  (c.language == Language::English ? ui->flags[0] : ui->flags[2])->click();
  // With seat 1 left Human, these two seats put one caption of each kind on the board, so the
  // switch has to rewrite all three.
  table().SetSeatKind(2, PlayerKind::Nobody);
  table().SetSeatKind(3, PlayerKind::Computer);
  ui->flags[static_cast<std::size_t>(c.language)]->click();

  EXPECT_EQ(window->windowTitle(), QString::fromUtf8(c.title));
  EXPECT_EQ(ui->newGameButton->text(), QString::fromUtf8(c.newGame));
  EXPECT_EQ(window->Seats().KindText(PlayerKind::Human), QString::fromUtf8(c.human));
  EXPECT_EQ(window->Seats().KindText(PlayerKind::Nobody), QString::fromUtf8(c.nobody));
  EXPECT_EQ(window->Seats().KindText(PlayerKind::Computer), QString::fromUtf8(c.computer));
  EXPECT_EQ(table().GameOverText(), QString::fromUtf8(c.gameOver));
  EXPECT_EQ(ui->seatBoxes[1]->text(), QString::fromUtf8(c.human));
  EXPECT_EQ(ui->seatBoxes[2]->text(), QString::fromUtf8(c.nobody));
  EXPECT_EQ(ui->seatBoxes[3]->text(), QString::fromUtf8(c.computer));
  // Exactly one title picture, the language's own.
  PictureControl* pictures[] = {ui->titles[0], ui->titles[1], ui->titles[2]};
  // The loop checks the name of whatever is visible, and would pass with nothing visible at all.
  // The count closes that gap.
  int visible = 0;
  for (PictureControl* picture : pictures) {
    if (picture->isVisible()) {
      ++visible;
      EXPECT_EQ(picture->objectName(), QString::fromUtf8(c.titlePicture));
    }
  }
  EXPECT_EQ(visible, 1);
  // A language changes no seat and no game state.
  EXPECT_EQ(table().SeatKind(2), PlayerKind::Nobody);
  EXPECT_EQ(window->GetGame().PlayerOnTurn(), 1);
}

// A \x escape takes in every hex digit that follows it. It ends properly here because a space, an
// h or an o comes next; a word starting with a to f would be swallowed into it.
INSTANTIATE_TEST_SUITE_P(
    Sets, Languages,
    ::testing::Values(LanguageCase{"Czech", Language::Czech, "Jane Kavrone, nezlob se!",
                                   "titleCzech", "Nová hra", "Člověk", "Nikdo", "Počítač",
                                   "Konec hry"},
                      // The French marks are grave accents, U+0060.
                      LanguageCase{"French", Language::French, "Jean Kavron, t\x60 en fais pas!",
                                   "titleFrench", "Le jeu nouveau", "L\x60homme", "Personne",
                                   "L\x60ordinateur", "La fin du jeu."},
                      LanguageCase{"English", Language::English, "John Kavron, ärgere Dich nicht!",
                                   "titleEnglish", "New game", "Human", "Nobody", "Computer",
                                   "Game over"}),
    [](const ::testing::TestParamInfo<LanguageCase>& param) {
      // GoogleTest builds the test's name from this, so the names must be unique and free of
      // spaces and punctuation.
      return std::string(param.param.name);
    });

TEST_F(SeatsTest, ALanguageSwitchReplacesAFinishedSeatsPlaceNumber) {
  // Player 3 has finished second.
  table().EnableSeat(3, false);
  // The change of kind writes "Nikdo" on the box, so the place number has to be set after it.
  table().SetSeatKind(3, PlayerKind::Nobody);
  table().SetSeatCaption(3, "2");
  table().ShowPlaceMark(2, 3);
  ui->flags[1]->click();
  // The switch writes the caption anew from the seat's kind, so the "2" gives way to the French
  // for Nobody. The place can still be read from its mark, which is indexed by place, not by
  // player.
  EXPECT_EQ(ui->seatBoxes[3]->text(), QStringLiteral("Personne"));
  EXPECT_TRUE(ui->placeMarks[2]->isVisible());
  EXPECT_EQ(ui->placeMarks[2]->pos(), QPoint(368, 32));
  EXPECT_FALSE(ui->seatBoxes[3]->isEnabled());
}

TEST_F(SeatsTest, EveryRunStartsInCzechWithFourHumanSeats) {
  EXPECT_EQ(window->CurrentLanguage(), Language::Czech);
  EXPECT_EQ(window->windowTitle(), QString::fromUtf8("Jane Kavrone, nezlob se!"));
  for (int player = 1; player <= 4; ++player) {
    EXPECT_EQ(table().SeatKind(player), PlayerKind::Human);
    EXPECT_TRUE(ui->seatBoxes[player]->isEnabled());
    EXPECT_TRUE(ui->nameEdits[player]->isVisible());
    EXPECT_TRUE(ui->nameEdits[player]->text().isEmpty());
  }
}

// The box as drawn, over its own background.
QImage Drawn(QWidget* box) { return box->grab().toImage().convertToFormat(QImage::Format_RGB32); }

// How many pixels differ between two drawings inside `area`.
int Differing(const QImage& a, const QImage& b, QRect area) {
  // QRect's right and bottom are the last pixels inside it, hence the <= in the loops. The area is
  // in the box's own coordinates and must lie within both images.
  int count = 0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) count += a.pixel(x, y) != b.pixel(x, y);
  }
  return count;
}

// The darkest grey in `area`: the tick or the bar on a seat's square.
int Darkest(const QImage& image, QRect area) {
  // An area with no pixels gives 255, the same as pure white.
  int darkest = 255;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x)
      darkest = std::min(darkest, qGray(image.pixel(x, y)));
  }
  return darkest;
}

// A kind with no mark on its square sets marked to false, which skips the check on the mark's
// darkness.
struct DisabledSeat {
  const char* name;
  PlayerKind kind;
  bool marked;  // a tick or a bar on the square
};

// GoogleTest finds this by its argument's type and prints the name in a failure message instead of
// the raw bytes.
void PrintTo(const DisabledSeat& seat, std::ostream* os) { *os << seat.name; }

class DisabledBox : public WindowTest, public ::testing::WithParamInterface<DisabledSeat> {};

// A finished seat's box fades whole: the gold square, its tick or bar, and
// the caption.
TEST_P(DisabledBox, LooksDisabledSquareMarkAndCaptionAlike) {
  QCheckBox* box = ui->seatBoxes[3];
  table().SetSeatKind(3, GetParam().kind);
  // Both drawings show the same kind and caption, so what differs between them comes from
  // disabling the box.
  const QImage enabled = Drawn(box);
  box->setEnabled(false);
  const QImage disabled = Drawn(box);
  QStyleOptionButton option;
  option.initFrom(box);
  // The style itself is asked where the tick square lies, so the test follows the square if its
  // size or place changes.
  const QRect square = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
  const QRect caption(16, 0, box->width() - 16, box->height());
  EXPECT_GT(Differing(enabled, disabled, square), 10) << "the tick square";
  EXPECT_GT(Differing(enabled, disabled, caption), 10) << "the caption";
  if (GetParam().marked) {
    // Three pixels come off each side to leave out the square's border: a square of 13 by 13 would
    // leave 7 by 7.
    const QRect mark = square.adjusted(3, 3, -3, -3);
    // The gold could fade while the mark stayed dark, and the pixel count would still pass. If the
    // enabled mark's darkest grey is 40, the disabled one's has to be at least 61.
    EXPECT_GT(Darkest(disabled, mark), Darkest(enabled, mark) + 20) << "the mark";
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, DisabledBox,
                         ::testing::Values(DisabledSeat{"Human", PlayerKind::Human, true},
                                           DisabledSeat{"Computer", PlayerKind::Computer, true},
                                           DisabledSeat{"Nobody", PlayerKind::Nobody, false}),
                         [](const auto& param) { return std::string(param.param.name); });

// The keyboard's place is marked once the keyboard is in use, never after
// a click.
TEST_F(SeatsTest, AClickLeavesNoFocusMarkTheTabKeyDoes) {
  QCheckBox* clicked = ui->seatBoxes[2];
  QCheckBox* other = ui->seatBoxes[4];
  // Seat 4 becomes Nobody as well, so that its box, which has no focus, is a model of how the
  // clicked box should look.
  table().SetSeatKind(4, PlayerKind::Nobody);
  QTest::mouseClick(clicked, Qt::LeftButton, {}, QPoint(6, 8));  // Human to Nobody
  ASSERT_EQ(table().SeatKind(2), PlayerKind::Nobody);
  ASSERT_EQ(QApplication::focusWidget(), clicked);
  // A box under the pointer may be drawn differently, and that would be mistaken for a focus mark.
  QTest::mouseMove(window.get(), QPoint(400, 10));  // the pointer off both boxes
  EXPECT_EQ(Drawn(clicked), Drawn(other)) << "a mark after a click";

  // From the box before it, the Tab key brings the keyboard to it.
  ui->seatBoxes[1]->setFocus();
  // The focus has to arrive by a real Tab key, since a plain setFocus() on the box would not count
  // as use of the keyboard.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), clicked);
  EXPECT_NE(Drawn(clicked), Drawn(other)) << "no mark from the keyboard";
}

// The controls exist only once a test has its window, so a row holds functions that find the
// control and the point to click, not the pointers themselves.
struct ClickedStop {
  const char* name;
  QWidget* (*control)(const BoardControls&);
  QPoint (*at)(const QWidget&);  // where it is clicked
};

void PrintTo(const ClickedStop& stop, std::ostream* os) { *os << stop.name; }

class ClickedControl : public WindowTest, public ::testing::WithParamInterface<ClickedStop> {};

// A click takes the focus and leaves no mark of it: the keyboard's place is
// shown once the keyboard is in use.
TEST_P(ClickedControl, ShowsNoFocusMark) {
  QWidget* control = GetParam().control(*ui);
  const QPoint away(400, 10);  // the pointer off every control
  // The pointer is away for both pictures, so hovering cannot make a difference between them.
  QTest::mouseMove(window.get(), away);
  const QImage before = control->grab().toImage();
  QTest::mouseClick(control, Qt::LeftButton, {}, GetParam().at(*control));
  // Without the focus on the control, equal pictures would prove nothing.
  ASSERT_EQ(QApplication::focusWidget(), control);
  QTest::mouseMove(window.get(), away);
  EXPECT_EQ(control->grab().toImage(), before);
}

// The lambdas spell out QWidget* because a function returning a derived pointer, such as a flag's,
// does not convert to the field's type.
INSTANTIATE_TEST_SUITE_P(
    Controls, ClickedControl,
    ::testing::Values(
        ClickedStop{"Flag", [](const BoardControls& c) -> QWidget* { return c.flags[2]; },
                    [](const QWidget& w) { return w.rect().center(); }},
        ClickedStop{"NewGameButton",
                    [](const BoardControls& c) -> QWidget* { return c.newGameButton; },
                    [](const QWidget& w) { return w.rect().center(); }},
        // On the track below the thumb, which stays where it is.
        ClickedStop{"Slider", [](const BoardControls& c) -> QWidget* { return c.effectsSlider; },
                    [](const QWidget& w) { return QPoint(w.width() / 2, w.height() - 5); }}),
    [](const auto& param) { return std::string(param.param.name); });

// The pixels of an image that differ from another's; only those along the
// edge, two deep, when asked.
int Changed(const QImage& a, const QImage& b, bool edgeOnly) {
  int count = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      // In a picture 100 wide and 20 high, the edge is columns 0, 1, 98 and 99 and rows 0, 1, 18
      // and 19. The loops follow the size of a, so b must be at least as large.
      const bool edge = x < 2 || y < 2 || x >= a.width() - 2 || y >= a.height() - 2;
      if (edge || !edgeOnly) count += a.pixel(x, y) != b.pixel(x, y);
    }
  }
  return count;
}

// The stop before is named because the test puts the focus there and lets one Tab carry it on,
// which ties each row to the window's tab order.
struct KeyboardStop {
  const char* name;
  QWidget* (*before)(const BoardControls&);  // the stop before it
  QWidget* (*stop)(const BoardControls&);
  // Only the edge tells: the caret blinks inside an edit.
  bool edgeOnly;
};

void PrintTo(const KeyboardStop& stop, std::ostream* os) { *os << stop.name; }

class KeyboardPlace : public WindowTest, public ::testing::WithParamInterface<KeyboardStop> {};

// The Tab key's stop shows the keyboard's place: over a picture button's
// glyph, round a slider's thumb, in a name edit's rim.
TEST_P(KeyboardPlace, ShowsWhereTheTabKeyStopped) {
  QWidget* stop = GetParam().stop(*ui);
  // Taken before the focus is moved, as the picture to compare with.
  const QImage unfocused = stop->grab().toImage();
  GetParam().before(*ui)->setFocus();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), stop);
  // More than 10 pixels must change, so a stray pixel or two does not pass for a mark.
  EXPECT_GT(Changed(stop->grab().toImage(), unfocused, GetParam().edgeOnly), 10);
}

// The rows rely on this tab order: the last seat box leads to the first name edit, and the last
// name edit to the effects slider and then the minimise button. A change to that order fails the
// focus check first.
INSTANTIATE_TEST_SUITE_P(
    Stops, KeyboardPlace,
    ::testing::Values(
        KeyboardStop{"MinimiseButton",
                     [](const BoardControls& c) -> QWidget* { return c.effectsSlider; },
                     [](const BoardControls& c) -> QWidget* { return c.minimiseButton; }, false},
        KeyboardStop{"EffectsSlider",
                     [](const BoardControls& c) -> QWidget* { return c.nameEdits[4]; },
                     [](const BoardControls& c) -> QWidget* { return c.effectsSlider; }, false},
        KeyboardStop{"NameEdit", [](const BoardControls& c) -> QWidget* { return c.seatBoxes[4]; },
                     [](const BoardControls& c) -> QWidget* { return c.nameEdits[1]; }, true}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace kavrone
