/*
 * Drives a real, shown game window and checks that the rules' state, the pictures on the board and
 * the timers agree after each action. A test reaches a position either by writing the rules' state
 * through ChangeState, which may leave the pictures behind, or by playing events into the window.
 * Presses sent to the window's handle rather than to a control let Qt choose the receiver from the
 * position, so stacking and mouse holding are tested too. Expected places are mostly fixed pixel
 * numbers, so moving a control on the board means changing them here.
 */
#include <QBitmap>
#include <QMessageBox>
#include <QScreen>
#include <QStyle>
#include <QToolTip>

#include "ChangeState.h"
#include "Geometry.h"
#include "WindowFixture.h"

namespace kavrone {
namespace {

// Player 1 has thrown a six: every figure in the yard may enter.
void PlayerOneThrewASix(Game& game) {
  // Sets what a real throw would leave behind: the throw is used up, the face is 6 and each figure
  // of player 1 has square 1 as its first option. Only the rules' state is written, so the die's
  // picture and hint still show the old face.
  ChangeState(game, [](GameState& s) {
    s.mayThrow = false;
    s.face = 6;
    for (int figure = 1; figure <= 4; ++figure) s.options[figure] = {1, 0, 0};
  });
}

TEST(WindowPlace, CentredOnTheVirtualDesktop) {
  // Half the room left over, rounded down, and never below zero. For 1024x768 and a window of
  // 751x589 that is (1024 - 751) / 2 = 136 and (768 - 589) / 2 = 89; at 640x480 the difference is
  // negative, so the window starts at 0,0 and runs over the edge. The 752x590 case leaves one
  // spare pixel, which rounds to 0.
  struct Case {
    QSize desktop;
    QPoint place;
  } const cases[] = {
      {{1024, 768}, {136, 89}},
      {{800, 600}, {24, 5}},
      {{640, 480}, {0, 0}},
      // Two screens side by side: centred across both.
      {{2048, 768}, {648, 89}},
      {{752, 590}, {0, 0}},
      {{1920, 1080}, {584, 245}},
  };
  for (const auto& [desktop, place] : cases) {
    EXPECT_EQ(GameWindow::CentredPlace(desktop), place)
        << desktop.width() << "x" << desktop.height();
  }
}

TEST_F(WindowTest, BorderlessWindowOfTheBoardsSize) {
  EXPECT_EQ(window->size(), QSize(751, 589));
  EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
  // Without a frame pos() is also the corner of the drawn board, so no title bar height enters the
  // comparison.
  EXPECT_EQ(window->pos(),
            GameWindow::CentredPlace(QGuiApplication::primaryScreen()->virtualSize()));
}

TEST_F(WindowTest, StartsWithEveryFigureInItsYardAndTheTurnAtPlayerOne) {
  for (int player = 1; player <= 4; ++player) {
    for (int figure = 1; figure <= 4; ++figure) {
      // The expected place comes from the same slot table the window may use, so it proves
      // agreement only; the fixed 96,359 after the loop pins one yard place to real pixels.
      const auto place = FigurePlaceOf(YardSlot(player, figure));
      EXPECT_EQ(ui->figures[player][figure]->pos(), QPoint(place->x, place->y))
          << player << "/" << figure;
      // Figures 2..4 show the picture of figure 1 of their colour.
      EXPECT_EQ(ui->figures[player][figure]->GetPicture(), ui->figures[player][1]->GetPicture());
    }
  }
  EXPECT_EQ(ui->figures[1][1]->pos(), QPoint(96, 359));
  EXPECT_EQ(ui->turnMarker->pos(), QPoint(90, 330));
  EXPECT_TRUE(ui->turnMarker->isVisible());
  EXPECT_EQ(ui->die->GetPicture(), ui->dieFaces[0]->GetPicture());
  for (int place = 1; place <= 4; ++place) EXPECT_FALSE(ui->placeMarks[place]->isVisible());
  EXPECT_EQ(ui->focusHolder->Caption(), QStringLiteral("-"));
  const Game& game = window->GetGame();
  EXPECT_EQ(game.PlayerOnTurn(), 1);
  EXPECT_TRUE(game.MayThrow());
  EXPECT_EQ(game.Face(), 0);
  EXPECT_TRUE(table().TimerOf(TimedStep::StartMusic)->isActive());
  // StartMusic is the one step that may wait at start. Any other armed step would change the table
  // before the player has done anything.
  for (const TimedStepInfo& step : kTimedSteps) {
    if (step.step == TimedStep::StartMusic) continue;
    EXPECT_FALSE(table().IsArmed(step.step)) << step.name;
  }
}

TEST_F(WindowTest, NewGameSendsEveryFigureHome) {
  Game& game = window->GetGame();
  ChangeState(game, [](GameState& s) {
    s.figures[1][1] = 5;
    s.figures[3][2] = HomeSlot(3, 4);
  });
  // ChangeState moved the figures in the rules only. Their pictures are moved here as well, since
  // otherwise they would still stand in the yard and the position checks would pass even if New
  // game moved nothing.
  table().PlaceFigure(1, 1, 5);
  table().PlaceFigure(3, 2, HomeSlot(3, 4));
  ui->newGameButton->click();
  EXPECT_EQ(ui->figures[1][1]->pos(), QPoint(96, 359));
  EXPECT_EQ(ui->figures[3][2]->pos(), QPoint(352, 7));
  EXPECT_EQ(game.PlayerOnTurn(), 1);
}

TEST_F(WindowTest, EightySquaresOutlinedOrFilledInTheirOwnersColour) {
  // The players' colours, red, green, yellow and blue.
  const QRgb colours[5] = {0, qRgb(255, 79, 60), qRgb(0, 151, 61), qRgb(249, 218, 0),
                           qRgb(0, 81, 140)};
  ASSERT_EQ(ui->squares.size(), 80u);
  int filled = 0;
  for (Square* square : ui->squares) {
    const int code = square->code();
    const bool entry = code == 1 || code == 13 || code == 25 || code == 37;
    EXPECT_EQ(square->Filled(), entry || code < 0) << code;
    filled += square->Filled() ? 1 : 0;
    if (square->Filled()) {
      // Entry squares lie twelve apart, so (13 + 11) / 12 gives player 2 and (37 + 11) / 12 gives
      // player 4. A negative code carries its owner in the tens: -11 gives 11 / 10 = 1. Pixel 12,5
      // is the middle of a 25 by 10 square, clear of its outline.
      const int owner = entry ? (code + 11) / 12 : -code / 10;
      EXPECT_EQ(square->grab().toImage().pixel(12, 5), colours[owner]) << code;
    }
    const auto place = SquareOf(square->code());
    EXPECT_EQ(square->geometry(), QRect(place->x, place->y, 25, 10)) << code;
  }
  // Four entry squares and 32 squares with negative codes; the remaining 44 are outlined only.
  EXPECT_EQ(filled, 36);
}

TEST_F(WindowTest, CodeWithoutASquareLeavesThePictureWhereItStands) {
  const QPoint before = ui->figures[0][0]->pos();
  // Neither 0 nor -20 names a square, although -20 would divide into owner 2. Such a code must be
  // ignored, not turned into a default place such as the board's corner.
  table().PlaceFigure(0, 0, 0);
  EXPECT_EQ(ui->figures[0][0]->pos(), before);
  const QPoint figure = ui->figures[2][3]->pos();
  table().PlaceFigure(2, 3, -20);
  EXPECT_EQ(ui->figures[2][3]->pos(), figure);
}

TEST_F(WindowTest, BoardStackingFromTheBottomUp) {
  // Qt keeps a parent's children in drawing order, the first at the bottom, and raising a widget
  // moves it to the end. A larger index therefore means drawn later and offered the mouse first.
  const QObjectList& children = ui->board->children();
  auto index = [&](QObject* child) { return children.indexOf(child); };
  const qsizetype die = index(ui->die);
  EXPECT_LT(index(ui->placeMarks[1]), die);
  EXPECT_LT(index(ui->placeMarks[4]), die);
  EXPECT_LT(die, index(ui->turnMarker));
  EXPECT_LT(index(ui->turnMarker), index(ui->squares.front()));
  EXPECT_LT(index(ui->squares.back()), index(ui->figures[1][1]));
  EXPECT_LT(index(ui->figures[4][4]), index(ui->figures[0][0]));
  EXPECT_LT(index(ui->figures[0][0]), index(ui->seatBoxes[1]));
  EXPECT_LT(index(ui->seatBoxes[4]), index(ui->nameEdits[1]));
  // The focus holder lies under the board panel, never seen.
  const QObjectList& top = window->children();
  EXPECT_LT(top.indexOf(ui->focusHolder), top.indexOf(ui->board));
}

TEST_F(WindowTest, SquaresOverTheDieTakeThePress) {
  // Track square 6 lies inside the die's box: a press there does not roll.
  const Square* six = nullptr;
  for (const Square* square : ui->squares) {
    if (square->code() == 6) six = square;
  }
  ASSERT_NE(six, nullptr);
  // The press goes to the window, not to the square, so that Qt itself finds the topmost control
  // at that point. Sent straight to the square it would prove nothing about the stacking.
  QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, CentreOf(const_cast<Square*>(six)));
  QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {},
                      CentreOf(const_cast<Square*>(six)));
  EXPECT_TRUE(window->GetGame().MayThrow());
  EXPECT_FALSE(table().TimerOf(TimedStep::RollDie)->isActive());
}

TEST_F(WindowTest, FocusStartsOnTheHiddenHolderAndTabsInOrder) {
  EXPECT_EQ(QApplication::focusWidget(), ui->focusHolder);
  const char* expected[] = {
      "seatBox1",  "seatBox2",   "seatBox3",      "seatBox4",       "nameEdit1",     "nameEdit2",
      "nameEdit3", "nameEdit4",  "effectsSlider", "minimiseButton", "quitButton",    "musicSlider",
      "czechFlag", "frenchFlag", "englishFlag",   "newGameButton",  "dieFocusHolder"};
  for (const char* name : expected) {
    // Each Tab goes to whatever holds the focus now, so one control out of order fails this step
    // and usually those after it. The null check must stop the test, as the name is read from the
    // pointer next.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromUtf8(name));
  }
}

TEST_F(WindowTest, SpaceOnTheFocusHolderDoesNothing) {
  const Game& game = window->GetGame();
  QTest::keyClick(ui->focusHolder, Qt::Key_Space);
  QTest::keyClick(ui->focusHolder, Qt::Key_Return);
  EXPECT_TRUE(game.MayThrow());
  EXPECT_FALSE(table().TimerOf(TimedStep::RollDie)->isActive());
}

TEST_F(WindowTest, TheKeyGreyIsSeeThroughAndTheCardIsNot) {
  const QRegion shape = window->mask();
  ASSERT_FALSE(shape.isEmpty());
  // Outside the card's rounded corners, and the grey margin round the card.
  EXPECT_FALSE(shape.contains(QPoint(1, 1)));
  EXPECT_FALSE(shape.contains(QPoint(749, 587)));
  EXPECT_FALSE(shape.contains(QPoint(10, 580)));
  // On the card: the board's centre and the die.
  EXPECT_TRUE(shape.contains(QPoint(375, 300)));
  EXPECT_TRUE(shape.contains(CentreOf(ui->die)));
  // Every pixel outside the shape is the key grey, every pixel inside is not.
  const QImage image = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
  // Sampling every seventh pixel both ways keeps the walk short, and the first mismatch ends the
  // test instead of flooding the log.
  for (int y = 0; y < image.height(); y += 7) {
    for (int x = 0; x < image.width(); x += 7) {
      const bool key = image.pixel(x, y) == qRgb(128, 128, 128);
      ASSERT_EQ(shape.contains(QPoint(x, y)), !key) << x << "," << y;
    }
  }
}

TEST_F(WindowTest, RightPressOnTheDieReleasedBesideItKeepsItRolling) {
  QWindow* handle = window->windowHandle();
  QTest::mousePress(handle, Qt::RightButton, {}, CentreOf(ui->die));
  EXPECT_TRUE(table().TimerOf(TimedStep::RollDie)->isActive());
  // Beside the die, over the empty middle of the board.
  QTest::mouseRelease(handle, Qt::RightButton, {}, InWindow(ui->board, {470, 20}));
  EXPECT_TRUE(table().TimerOf(TimedStep::RollDie)->isActive());
  // Runs the event loop long enough for the roll's short timer to fire, so the face has left its
  // starting 0 before the release throws it.
  QTest::qWait(20);
  // The next press on the die does not roll anew; its release throws.
  QTest::mousePress(handle, Qt::RightButton, {}, CentreOf(ui->die));
  QTest::mouseRelease(handle, Qt::RightButton, {}, CentreOf(ui->die));
  EXPECT_FALSE(table().TimerOf(TimedStep::RollDie)->isActive());
  EXPECT_GE(window->GetGame().Face(), 1);
}

TEST_F(WindowTest, LeftPressOnTheDieReleasedOverAFigureThrowsAndMovesNothing) {
  Game& game = window->GetGame();
  QWindow* handle = window->windowHandle();
  const QPoint figure = CentreOf(ui->figures[1][1]);
  // Ends at a six or when the rules allow no further throw, after four tries at most. The checks
  // also run for the throw that brings a six, the case where a release reaching the figure could
  // move it out of the yard.
  for (int attempt = 0; attempt < 4 && game.Face() != 6; ++attempt) {
    if (!game.MayThrow()) break;
    QTest::mousePress(handle, Qt::LeftButton, {}, CentreOf(ui->die));
    QTest::qWait(10);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, figure);
    EXPECT_FALSE(table().TimerOf(TimedStep::RollDie)->isActive());
    EXPECT_EQ(game.State().figures[1][1], -11);
    EXPECT_EQ(ui->figures[1][1]->pos(), QPoint(96, 359));
  }
}

TEST_F(WindowTest, RightClickOnAFigureWithAnOptionMovesIt) {
  Game& game = window->GetGame();
  PlayerOneThrewASix(game);
  QWindow* handle = window->windowHandle();
  const QPoint figure = CentreOf(ui->figures[1][2]);
  QTest::mousePress(handle, Qt::RightButton, {}, figure);
  QTest::mouseRelease(handle, Qt::RightButton, {}, figure);
  // Square 1 is the option written by PlayerOneThrewASix; the rules' state and the picture, at
  // 192,391, must both have followed it.
  EXPECT_EQ(game.State().figures[1][2], 1);
  EXPECT_EQ(ui->figures[1][2]->pos(), QPoint(192, 391));
}

// A right or middle press holds nothing: the release goes to whatever lies
// under the pointer then, not to the die that was pressed.
class ButtonWithoutHold : public WindowTest,
                          public ::testing::WithParamInterface<Qt::MouseButton> {};

TEST_P(ButtonWithoutHold, PressOnTheDieReleasedOverAFigureMovesTheFigure) {
  Game& game = window->GetGame();
  PlayerOneThrewASix(game);
  QWindow* handle = window->windowHandle();
  QTest::mousePress(handle, GetParam(), {}, CentreOf(ui->die));
  QTest::mouseRelease(handle, GetParam(), {}, CentreOf(ui->figures[1][3]));
  EXPECT_EQ(game.State().figures[1][3], 1);
  EXPECT_EQ(sound.played.back(), Cue::Entry);
}

INSTANTIATE_TEST_SUITE_P(Buttons, ButtonWithoutHold,
                         ::testing::Values(Qt::RightButton, Qt::MiddleButton),
                         [](const auto& param) {
                           // The name becomes part of the test's name, where GoogleTest accepts
                           // only letters, digits and underscores, so the button is spelled out.
                           return std::string(param.param == Qt::RightButton ? "Right" : "Middle");
                         });

// The die's hint shows once the pointer has rested on it half a second.
TEST_F(WindowTest, TheDiesHintWakesAfterHalfASecond) {
  // The die is passed along because the delay may differ by widget; asking without it could return
  // the general value.
  EXPECT_EQ(ui->die->style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay, nullptr, ui->die), 500);
}

// The die's hint stays up two and a half seconds, not the platform's ten.
TEST_F(WindowTest, TheDiesHintGoesAfterTwoAndAHalfSeconds) {
  const QPoint at = ui->die->rect().center();
  QHelpEvent help(QEvent::ToolTip, at, ui->die->mapToGlobal(at));
  // Sending the help event directly skips the half second of resting, so the time measured below
  // begins with the hint's appearance.
  QApplication::sendEvent(ui->die, &help);
  ASSERT_TRUE(QToolTip::isVisible());
  EXPECT_EQ(QToolTip::text(), ui->die->toolTip());
  QTest::qWait(1500);
  EXPECT_TRUE(QToolTip::isVisible()) << "gone too soon";
  // The wait gives up about 6.5 seconds after the hint appeared: late enough for a slow machine,
  // yet before the platform's ten seconds could hide the hint and let the test pass wrongly.
  EXPECT_TRUE(Eventually([] { return !QToolTip::isVisible(); }, 5000)) << "still up";
}

TEST_F(WindowTest, DieHintFollowsTheDie) {
  Game& game = window->GetGame();
  table().TimerOf(TimedStep::RollDie)->stop();
  // Press and roll are called by hand with no event loop between them and the checks, so no timer
  // can change the face after it is read.
  game.PressDie();
  game.RollDie();
  const QString face = QString::number(game.Face());
  EXPECT_EQ(ui->focusHolder->Caption(), face);
  EXPECT_EQ(ui->die->toolTip(), face);
  EXPECT_EQ(ui->die->GetPicture(), ui->dieFaces[game.Face()]->GetPicture());
}

}  // namespace
}  // namespace kavrone

namespace kavrone {
namespace {

TEST_F(WindowTest, GameOverMessageInTheLanguageOfTheMomentThenTheSeatsComeBack) {
  // The third flag is English, which fixes the title and text expected below.
  ui->flags[2]->click();
  for (int player = 2; player <= 4; ++player) table().SetSeatKind(player, PlayerKind::Nobody);
  // Player 1 has three figures home and throws a 4 from square 48.
  Game& game = window->GetGame();
  // Square 48 is the last before player 1's home, so a 4 leads to the fourth home slot, the one
  // still free. With the other seats empty, this single move finishes the game.
  ChangeState(game, [](GameState& s) {
    s.figures[1][1] = HomeSlot(1, 1);
    s.figures[1][2] = HomeSlot(1, 2);
    s.figures[1][3] = HomeSlot(1, 3);
    s.figures[1][4] = 48;
    s.mayThrow = false;
    s.face = 4;
    s.options[4] = {HomeSlot(1, 4), 0, 0};
  });

  QString title, text;
  int buttons = 0;
  bool cuesPending = false;
  // The click below does not return while the message box is open, so this must be scheduled
  // first; the box's own event loop runs it. A failed assertion here leaves only the lambda, and
  // the checks after the click then fail on the empty strings.
  QTimer::singleShot(200, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    title = box->windowTitle();
    text = box->text();
    buttons = static_cast<int>(box->buttons().size());
    // Read while the box is still open: both tunes must be waiting by then, so that the message
    // does not hold them back until it is closed.
    cuesPending = table().TimerOf(TimedStep::WinnerTune)->isActive() &&
                  table().TimerOf(TimedStep::ClosingTune)->isActive();
    box->button(QMessageBox::Ok)->click();
  });
  QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, CentreOf(ui->figures[1][4]));

  EXPECT_EQ(title, QStringLiteral("Information"));
  EXPECT_EQ(text, QStringLiteral("Game over"));
  EXPECT_EQ(buttons, 1);
  EXPECT_TRUE(cuesPending);
  EXPECT_EQ(game.State().figures[1][4], HomeSlot(1, 4));
  EXPECT_FALSE(ui->turnMarker->isVisible());
  EXPECT_TRUE(ui->placeMarks[1]->isVisible());
  EXPECT_EQ(ui->placeMarks[1]->pos(), QPoint(104, 312));
  // The finisher's seat comes back as it was; the others never finished.
  EXPECT_EQ(table().SeatKind(1), PlayerKind::Human);
  for (int player = 2; player <= 4; ++player) {
    EXPECT_EQ(table().SeatKind(player), PlayerKind::Nobody);
  }
  for (int player = 1; player <= 4; ++player) EXPECT_TRUE(ui->seatBoxes[player]->isEnabled());
  EXPECT_FALSE(game.MayThrow());
  // The die is dead until New game: a press and release change nothing.
  QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, CentreOf(ui->die));
  EXPECT_FALSE(table().TimerOf(TimedStep::RollDie)->isActive());
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_FALSE(ui->turnMarker->isVisible());
}

}  // namespace
}  // namespace kavrone
