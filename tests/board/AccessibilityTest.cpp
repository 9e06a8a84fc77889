#include <QAccessible>

#include "WindowFixture.h"

namespace kavrone {
namespace {

using AccessibilityTest = WindowTest;

QString Read(QWidget* widget, QAccessible::Text text) {
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
  return accessible ? accessible->text(text) : QString();
}

TEST_F(AccessibilityTest, AScreenReaderCanFollowTheGame) {
  EXPECT_EQ(Read(ui->die, QAccessible::Name), QStringLiteral("Die"));
  EXPECT_EQ(Read(ui->die, QAccessible::Description),
            QStringLiteral("blank: press and hold to roll"));
  EXPECT_EQ(Read(ui->figures[3][2], QAccessible::Name),
            QStringLiteral("Yellow player, figure 2"));
  EXPECT_EQ(Read(ui->figures[3][2], QAccessible::Description), QStringLiteral("in the yard"));
  EXPECT_EQ(Read(ui->turnMarker, QAccessible::Description), QStringLiteral("Red player is on turn"));
  EXPECT_EQ(Read(ui->flags[2], QAccessible::Name), QStringLiteral("English"));
  EXPECT_EQ(Read(ui->musicSlider, QAccessible::Name), QStringLiteral("Music volume"));
  EXPECT_EQ(Read(ui->musicSlider, QAccessible::Description), QStringLiteral("-15.0 dB"));

  // The descriptions follow the game.
  Game& game = window->GetGame();
  game.FigurePos[3][2] = 30;
  table().PlaceFigure(3, 2, 30);
  EXPECT_EQ(Read(ui->figures[3][2], QAccessible::Description), QStringLiteral("on square 30"));
  table().PlaceFigure(3, 2, HomeSlot(3, 2));
  EXPECT_EQ(Read(ui->figures[3][2], QAccessible::Description), QStringLiteral("home, slot 2"));
  table().ShowDieFace(4);
  EXPECT_EQ(Read(ui->die, QAccessible::Description), QStringLiteral("shows 4"));
  ui->musicSlider->setValue(200);
  EXPECT_EQ(Read(ui->musicSlider, QAccessible::Description), QStringLiteral("silent"));
  // A seat box reads out its kind.
  table().SetSeatKind(2, PlayerKind::Computer);
  EXPECT_EQ(Read(ui->seatBoxes[2], QAccessible::Name), QString::fromUtf8("Počítač"));
}

}  // namespace
}  // namespace kavrone
