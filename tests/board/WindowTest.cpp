#include <QBitmap>
#include <QMessageBox>
#include <QScreen>

#include "Geometry.h"
#include "WindowFixture.h"

namespace kavrone {
namespace {

TEST(WindowPlace, CentredOnTheVirtualDesktop) {
  struct Case {
    QSize desktop;
    QPoint place;
  } const cases[] = {
      {{1024, 768}, {136, 89}}, {{800, 600}, {24, 5}}, {{640, 480}, {0, 0}},
      // Two screens side by side: centred across both.
      {{2048, 768}, {648, 89}}, {{752, 590}, {0, 0}}, {{1920, 1080}, {584, 245}},
  };
  for (const auto& [desktop, place] : cases) {
    EXPECT_EQ(TForm1::CentredPlace(desktop), place) << desktop.width() << "x" << desktop.height();
  }
}

TEST_F(WindowTest, BorderlessWindowOfTheBoardsSize) {
  EXPECT_EQ(form->size(), QSize(751, 589));
  EXPECT_TRUE(form->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(form->pos(), TForm1::CentredPlace(QGuiApplication::primaryScreen()->virtualSize()));
}

TEST_F(WindowTest, StartsWithEveryFigureInItsYardAndTheTurnAtPlayerOne) {
  for (int player = 1; player <= 4; ++player) {
    for (int figure = 1; figure <= 4; ++figure) {
      const auto place = FigurePlaceOf(YardSlot(player, figure));
      EXPECT_EQ(form->FigureImage(player, figure)->pos(), QPoint(place->x, place->y))
          << player << "/" << figure;
      // Figures 2..4 show the picture of figure 1 of their colour.
      EXPECT_EQ(form->FigureImage(player, figure)->GetPicture(),
                form->FigureImage(player, 1)->GetPicture());
    }
  }
  EXPECT_EQ(form->FigureImage(1, 1)->pos(), QPoint(96, 359));
  EXPECT_EQ(form->ImageS->pos(), QPoint(90, 330));
  EXPECT_TRUE(form->ImageS->isVisible());
  EXPECT_EQ(form->ImageK->GetPicture(), form->Image[7]->GetPicture());
  for (int place = 1; place <= 4; ++place) EXPECT_FALSE(form->PlaceMark[place]->isVisible());
  EXPECT_EQ(form->Button1->text(), QStringLiteral("-"));
  const Game& game = form->GetGame();
  EXPECT_EQ(game.CurrentPlayer, 1);
  EXPECT_TRUE(game.CanThrow);
  EXPECT_EQ(game.DieValue, 0);
  EXPECT_TRUE(form->TimerOf(Timer7)->isActive());
  for (int timer : {1, 2, 3, 4, 5, 6, 8}) EXPECT_FALSE(form->TimerOf(timer)->isActive()) << timer;
}

TEST_F(WindowTest, NewGameSendsEveryFigureHome) {
  Game& game = form->GetGame();
  game.FigurePos[1][1] = 5;
  form->PlaceFigure(1, 1, 5);
  game.FigurePos[3][2] = HomeSlot(3, 4);
  form->PlaceFigure(3, 2, HomeSlot(3, 4));
  form->Button3->click();
  EXPECT_EQ(form->FigureImage(1, 1)->pos(), QPoint(96, 359));
  EXPECT_EQ(form->FigureImage(3, 2)->pos(), QPoint(352, 7));
  EXPECT_EQ(game.CurrentPlayer, 1);
}

TEST_F(WindowTest, EightySquaresOutlinedOrFilledInTheirOwnersColour) {
  ASSERT_EQ(form->Squares.size(), 80u);
  int filled = 0;
  for (const Square* square : form->Squares) {
    const int code = square->Code();
    const bool entry = code == 1 || code == 13 || code == 25 || code == 37;
    EXPECT_EQ(square->Filled(), entry || code < 0) << code;
    filled += square->Filled() ? 1 : 0;
    const auto place = SquareOf(square->Code());
    EXPECT_EQ(square->geometry(), QRect(place->x, place->y, 25, 10)) << code;
  }
  EXPECT_EQ(filled, 36);
}

TEST_F(WindowTest, CodeWithoutASquareLeavesThePictureWhereItStands) {
  const QPoint before = form->fig00->pos();
  form->PlaceFigure(0, 0, 0);
  EXPECT_EQ(form->fig00->pos(), before);
  const QPoint figure = form->FigureImage(2, 3)->pos();
  form->PlaceFigure(2, 3, -20);
  EXPECT_EQ(form->FigureImage(2, 3)->pos(), figure);
}

TEST_F(WindowTest, BoardStackingFromTheBottomUp) {
  const QObjectList& children = form->Panel1->children();
  auto index = [&](QObject* child) { return children.indexOf(child); };
  const qsizetype die = index(form->ImageK);
  EXPECT_LT(index(form->PlaceMark[1]), die);
  EXPECT_LT(index(form->PlaceMark[4]), die);
  EXPECT_LT(die, index(form->ImageS));
  EXPECT_LT(index(form->ImageS), index(form->Squares.front()));
  EXPECT_LT(index(form->Squares.back()), index(form->FigureImage(1, 1)));
  EXPECT_LT(index(form->FigureImage(4, 4)), index(form->fig00));
  EXPECT_LT(index(form->fig00), index(form->PlayerBox(1)));
  EXPECT_LT(index(form->PlayerBox(4)), index(form->NameEdit(1)));
  // The focus holder lies under the board panel, never seen.
  const QObjectList& top = form->children();
  EXPECT_LT(top.indexOf(form->Button1), top.indexOf(form->Panel1));
}

TEST_F(WindowTest, SquaresOverTheDieTakeThePress) {
  // Track square 6 lies inside the die's box: a press there does not roll.
  const Square* six = nullptr;
  for (const Square* square : form->Squares) {
    if (square->Code() == 6) six = square;
  }
  ASSERT_NE(six, nullptr);
  QTest::mousePress(form->windowHandle(), Qt::LeftButton, {}, CentreOf(const_cast<Square*>(six)));
  QTest::mouseRelease(form->windowHandle(), Qt::LeftButton, {}, CentreOf(const_cast<Square*>(six)));
  EXPECT_TRUE(form->GetGame().CanThrow);
  EXPECT_FALSE(form->TimerOf(Timer1)->isActive());
}

TEST_F(WindowTest, FocusStartsOnTheHiddenHolderAndTabsInOrder) {
  EXPECT_EQ(QApplication::focusWidget(), form->Button1);
  const char* expected[] = {"CheckA", "CheckB", "CheckC", "CheckD", "Edit1",   "Edit2",
                            "Edit3",  "Edit4",  "TrackBar1", "BitBtn1", "BitBtn2", "TrackBar2",
                            "BitBtn3", "BitBtn4", "BitBtn5", "Button3", "Button1"};
  for (const char* name : expected) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromUtf8(name));
  }
}

TEST_F(WindowTest, SpaceOnTheFocusHolderDoesNothing) {
  const Game& game = form->GetGame();
  QTest::keyClick(form->Button1, Qt::Key_Space);
  QTest::keyClick(form->Button1, Qt::Key_Return);
  EXPECT_TRUE(game.CanThrow);
  EXPECT_FALSE(form->TimerOf(Timer1)->isActive());
}

TEST_F(WindowTest, TheKeyGreyIsSeeThroughAndTheCardIsNot) {
  const QRegion shape = form->mask();
  ASSERT_FALSE(shape.isEmpty());
  // Outside the card's rounded corners, and the grey margin round the card.
  EXPECT_FALSE(shape.contains(QPoint(1, 1)));
  EXPECT_FALSE(shape.contains(QPoint(749, 587)));
  EXPECT_FALSE(shape.contains(QPoint(10, 580)));
  // On the card: the board's centre and the die.
  EXPECT_TRUE(shape.contains(QPoint(375, 300)));
  EXPECT_TRUE(shape.contains(CentreOf(form->ImageK)));
  // Every pixel outside the shape is the key grey, every pixel inside is not.
  const QImage image = form->grab().toImage().convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < image.height(); y += 7) {
    for (int x = 0; x < image.width(); x += 7) {
      const bool key = image.pixel(x, y) == qRgb(128, 128, 128);
      ASSERT_EQ(shape.contains(QPoint(x, y)), !key) << x << "," << y;
    }
  }
}

TEST_F(WindowTest, RightPressOnTheDieReleasedBesideItKeepsItRolling) {
  QWindow* window = form->windowHandle();
  QTest::mousePress(window, Qt::RightButton, {}, CentreOf(form->ImageK));
  EXPECT_TRUE(form->TimerOf(Timer1)->isActive());
  // Beside the die, over the empty middle of the board.
  QTest::mouseRelease(window, Qt::RightButton, {}, InWindow(form->Panel1, {470, 20}));
  EXPECT_TRUE(form->TimerOf(Timer1)->isActive());
  QTest::qWait(20);
  // The next press on the die does not roll anew; its release throws.
  QTest::mousePress(window, Qt::RightButton, {}, CentreOf(form->ImageK));
  QTest::mouseRelease(window, Qt::RightButton, {}, CentreOf(form->ImageK));
  EXPECT_FALSE(form->TimerOf(Timer1)->isActive());
  EXPECT_GE(form->GetGame().DieValue, 1);
}

TEST_F(WindowTest, LeftPressOnTheDieReleasedOverAFigureThrowsAndMovesNothing) {
  Game& game = form->GetGame();
  QWindow* window = form->windowHandle();
  const QPoint figure = CentreOf(form->FigureImage(1, 1));
  for (int attempt = 0; attempt < 4 && game.DieValue != 6; ++attempt) {
    if (!game.CanThrow) break;
    QTest::mousePress(window, Qt::LeftButton, {}, CentreOf(form->ImageK));
    QTest::qWait(10);
    QTest::mouseRelease(window, Qt::LeftButton, {}, figure);
    EXPECT_FALSE(form->TimerOf(Timer1)->isActive());
    EXPECT_EQ(game.FigurePos[1][1], -11);
    EXPECT_EQ(form->FigureImage(1, 1)->pos(), QPoint(96, 359));
  }
}

TEST_F(WindowTest, RightClickOnAFigureWithAnOptionMovesIt) {
  Game& game = form->GetGame();
  // Player 1 has thrown a six: every figure in the yard may enter.
  game.CanThrow = false;
  game.DieValue = 6;
  for (int figure = 1; figure <= 4; ++figure) game.MoveOption[figure] = {1, 0, 0};
  QWindow* window = form->windowHandle();
  const QPoint figure = CentreOf(form->FigureImage(1, 2));
  QTest::mousePress(window, Qt::RightButton, {}, figure);
  QTest::mouseRelease(window, Qt::RightButton, {}, figure);
  EXPECT_EQ(game.FigurePos[1][2], 1);
  EXPECT_EQ(form->FigureImage(1, 2)->pos(), QPoint(192, 391));
}

TEST_F(WindowTest, DieHintFollowsTheDie) {
  Game& game = form->GetGame();
  form->TimerOf(Timer1)->stop();
  game.Button1MouseDown();
  game.Timer1Timer();
  const QString face = QString::number(game.DieValue);
  EXPECT_EQ(form->Button1->text(), face);
  EXPECT_EQ(form->ImageK->toolTip(), face);
  EXPECT_EQ(form->ImageK->GetPicture(), form->Image[game.DieValue]->GetPicture());
}

}  // namespace
}  // namespace kavrone

namespace kavrone {
namespace {

TEST_F(WindowTest, GameOverMessageInTheLanguageOfTheMomentThenTheSeatsComeBack) {
  form->BitBtn5->click();
  for (int player = 2; player <= 4; ++player) form->SetBoxState(player, PlayerKind::Nobody);
  // Player 1 has three figures home and throws a 4 from square 48.
  Game& game = form->GetGame();
  game.FigurePos[1][1] = HomeSlot(1, 1);
  game.FigurePos[1][2] = HomeSlot(1, 2);
  game.FigurePos[1][3] = HomeSlot(1, 3);
  game.FigurePos[1][4] = 48;
  game.CanThrow = false;
  game.DieValue = 4;
  game.MoveOption[4] = {HomeSlot(1, 4), 0, 0};

  QString title, text;
  int buttons = 0;
  bool cuesPending = false;
  QTimer::singleShot(200, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    title = box->windowTitle();
    text = box->text();
    buttons = static_cast<int>(box->buttons().size());
    cuesPending = form->TimerOf(Timer5)->isActive() && form->TimerOf(Timer6)->isActive();
    box->button(QMessageBox::Ok)->click();
  });
  QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {}, CentreOf(form->FigureImage(1, 4)));

  EXPECT_EQ(title, QStringLiteral("Information"));
  EXPECT_EQ(text, QStringLiteral("Game over"));
  EXPECT_EQ(buttons, 1);
  EXPECT_TRUE(cuesPending);
  EXPECT_EQ(game.FigurePos[1][4], HomeSlot(1, 4));
  EXPECT_FALSE(form->ImageS->isVisible());
  EXPECT_TRUE(form->PlaceMark[1]->isVisible());
  EXPECT_EQ(form->PlaceMark[1]->pos(), QPoint(104, 312));
  // The finisher's seat comes back as it was; the others never finished.
  EXPECT_EQ(form->BoxState(1), PlayerKind::Human);
  for (int player = 2; player <= 4; ++player) {
    EXPECT_EQ(form->BoxState(player), PlayerKind::Nobody);
  }
  for (int player = 1; player <= 4; ++player) EXPECT_TRUE(form->PlayerBox(player)->isEnabled());
  EXPECT_FALSE(game.CanThrow);
  // The die is dead until New game: a press and release change nothing.
  QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {}, CentreOf(form->ImageK));
  EXPECT_FALSE(form->TimerOf(Timer1)->isActive());
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_FALSE(form->ImageS->isVisible());
}

}  // namespace
}  // namespace kavrone
