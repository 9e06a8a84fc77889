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
  EXPECT_EQ(Read(form->ImageK, QAccessible::Name), QStringLiteral("Die"));
  EXPECT_EQ(Read(form->ImageK, QAccessible::Description),
            QStringLiteral("blank: press and hold to roll"));
  EXPECT_EQ(Read(form->FigureImage(3, 2), QAccessible::Name),
            QStringLiteral("Yellow player, figure 2"));
  EXPECT_EQ(Read(form->FigureImage(3, 2), QAccessible::Description), QStringLiteral("in the yard"));
  EXPECT_EQ(Read(form->ImageS, QAccessible::Description), QStringLiteral("Red player is on turn"));
  EXPECT_EQ(Read(form->BitBtn5, QAccessible::Name), QStringLiteral("English"));
  EXPECT_EQ(Read(form->TrackBar2, QAccessible::Name), QStringLiteral("Music volume"));
  EXPECT_EQ(Read(form->TrackBar2, QAccessible::Description), QStringLiteral("-15.0 dB"));

  // The descriptions follow the game.
  Game& game = form->GetGame();
  game.FigurePos[3][2] = 30;
  form->PlaceFigure(3, 2, 30);
  EXPECT_EQ(Read(form->FigureImage(3, 2), QAccessible::Description), QStringLiteral("on square 30"));
  form->PlaceFigure(3, 2, HomeSlot(3, 2));
  EXPECT_EQ(Read(form->FigureImage(3, 2), QAccessible::Description), QStringLiteral("home, slot 2"));
  form->ShowDieFace(4);
  EXPECT_EQ(Read(form->ImageK, QAccessible::Description), QStringLiteral("shows 4"));
  form->TrackBar2->setValue(200);
  EXPECT_EQ(Read(form->TrackBar2, QAccessible::Description), QStringLiteral("silent"));
  // A seat box reads out its kind.
  form->SetBoxState(2, PlayerKind::Computer);
  EXPECT_EQ(Read(form->PlayerBox(2), QAccessible::Name), QString::fromUtf8("Počítač"));
}

}  // namespace
}  // namespace kavrone
