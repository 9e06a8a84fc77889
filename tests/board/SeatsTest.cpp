#include <QSignalSpy>

#include "WindowFixture.h"

namespace kavrone {
namespace {

using SeatsTest = WindowTest;

TEST_F(SeatsTest, ThreeClicksCycleNobodyComputerHuman) {
  QCheckBox* box = form->PlayerBox(2);
  QLineEdit* edit = form->NameEdit(2);
  ASSERT_EQ(box->checkState(), Qt::Checked);
  EXPECT_TRUE(edit->isVisible());

  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, 8));
  EXPECT_EQ(form->BoxState(2), PlayerKind::Nobody);
  EXPECT_EQ(box->text(), QStringLiteral("Nikdo"));
  EXPECT_FALSE(edit->isVisible());

  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, 8));
  EXPECT_EQ(form->BoxState(2), PlayerKind::Computer);
  EXPECT_EQ(box->text(), QString::fromUtf8("Počítač"));
  EXPECT_FALSE(edit->isVisible());

  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, 8));
  EXPECT_EQ(form->BoxState(2), PlayerKind::Human);
  EXPECT_EQ(box->text(), QString::fromUtf8("Člověk"));
  EXPECT_TRUE(edit->isVisible());
  EXPECT_EQ(QApplication::focusWidget(), edit);
}

TEST_F(SeatsTest, SpaceOnAFocusedBoxStepsTheCycle) {
  QCheckBox* box = form->PlayerBox(1);
  box->setFocus();
  QTest::keyClick(box, Qt::Key_Space);
  EXPECT_EQ(form->BoxState(1), PlayerKind::Nobody);
  box->setFocus();
  QTest::keyClick(box, Qt::Key_Space);
  EXPECT_EQ(form->BoxState(1), PlayerKind::Computer);
}

TEST_F(SeatsTest, StateSetByTheProgramRunsTheHandlerOnceAndNeverForItsOwnState) {
  QCheckBox* box = form->PlayerBox(3);
  QSignalSpy changes(box, &QCheckBox::stateChanged);
  form->SetBoxState(3, PlayerKind::Computer);
  EXPECT_EQ(changes.count(), 1);
  EXPECT_EQ(box->text(), QString::fromUtf8("Počítač"));
  EXPECT_FALSE(form->NameEdit(3)->isVisible());
  form->SetBoxState(3, PlayerKind::Computer);
  EXPECT_EQ(changes.count(), 1);
  // The caption was not rewritten either.
  form->SetBoxCaption(3, "3");
  form->SetBoxState(3, PlayerKind::Computer);
  EXPECT_EQ(box->text(), QStringLiteral("3"));
}

TEST_F(SeatsTest, ADisabledBoxLeavesItsNameEditAsItIs) {
  form->SetBoxEnabled(4, false);
  form->SetBoxState(4, PlayerKind::Nobody);
  EXPECT_EQ(form->PlayerBox(4)->text(), QStringLiteral("Nikdo"));
  EXPECT_TRUE(form->NameEdit(4)->isVisible());
  // A disabled box cannot be clicked.
  QTest::mouseClick(form->PlayerBox(4), Qt::LeftButton, {}, QPoint(6, 8));
  EXPECT_EQ(form->BoxState(4), PlayerKind::Nobody);
}

TEST_F(SeatsTest, TypedNamesSurviveNewGameAndLanguages) {
  QTest::keyClicks(form->NameEdit(1), QStringLiteral("Bela"));
  form->NameEdit(1)->insert(QString::fromUtf8("ř"));
  form->Button3->click();
  form->BitBtn4->click();
  EXPECT_EQ(form->NameEdit(1)->text(), QString::fromUtf8("Belař"));
}

struct LanguageCase {
  const char* name;
  int flag;  // 3 Czech, 4 French, 5 English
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
  (c.flag == 5 ? form->BitBtn3 : form->BitBtn5)->click();
  QPushButton* flags[] = {form->BitBtn3, form->BitBtn4, form->BitBtn5};
  form->SetBoxState(2, PlayerKind::Nobody);
  form->SetBoxState(3, PlayerKind::Computer);
  flags[c.flag - 3]->click();

  EXPECT_EQ(form->windowTitle(), QString::fromUtf8(c.title));
  EXPECT_EQ(form->Button3->text(), QString::fromUtf8(c.newGame));
  EXPECT_EQ(form->TextHuman, QString::fromUtf8(c.human));
  EXPECT_EQ(form->TextNobody, QString::fromUtf8(c.nobody));
  EXPECT_EQ(form->TextComputer, QString::fromUtf8(c.computer));
  EXPECT_EQ(form->TextGameOver, QString::fromUtf8(c.gameOver));
  EXPECT_EQ(form->PlayerBox(1)->text(), QString::fromUtf8(c.human));
  EXPECT_EQ(form->PlayerBox(2)->text(), QString::fromUtf8(c.nobody));
  EXPECT_EQ(form->PlayerBox(3)->text(), QString::fromUtf8(c.computer));
  // Exactly one title picture, the language's own.
  PictureControl* pictures[] = {form->kavrcz, form->kavrfr, form->kavruk};
  int visible = 0;
  for (PictureControl* picture : pictures) {
    if (picture->isVisible()) {
      ++visible;
      EXPECT_EQ(picture->objectName(), QString::fromUtf8(c.titlePicture));
    }
  }
  EXPECT_EQ(visible, 1);
  // A language changes no seat and no game state.
  EXPECT_EQ(form->BoxState(2), PlayerKind::Nobody);
  EXPECT_EQ(form->GetGame().CurrentPlayer, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Sets, Languages,
    ::testing::Values(
        LanguageCase{"Czech", 3, "Jane Kavrone, nezlob se!", "kavrcz", "Nová hra", "Člověk",
                     "Nikdo", "Počítač", "Konec hry"},
        // The French marks are grave accents, U+0060.
        LanguageCase{"French", 4, "Jean Kavron, t\x60 en fais pas!", "kavrfr", "Le jeu nouveau",
                     "L\x60homme", "Personne", "L\x60ordinateur", "La fin du jeu."},
        LanguageCase{"English", 5, "John Kavron, ärgere Dich nicht!", "kavruk", "New game",
                     "Human", "Nobody", "Computer", "Game over"}),
    [](const ::testing::TestParamInfo<LanguageCase>& param) { return std::string(param.param.name); });

TEST_F(SeatsTest, ALanguageSwitchReplacesAFinishedSeatsPlaceNumber) {
  // Player 3 has finished second.
  form->SetBoxEnabled(3, false);
  form->SetBoxState(3, PlayerKind::Nobody);
  form->SetBoxCaption(3, "2");
  form->ShowPlaceMark(2, 3);
  form->BitBtn4->click();
  EXPECT_EQ(form->PlayerBox(3)->text(), QStringLiteral("Personne"));
  EXPECT_TRUE(form->PlaceMark[2]->isVisible());
  EXPECT_EQ(form->PlaceMark[2]->pos(), QPoint(368, 32));
  EXPECT_FALSE(form->PlayerBox(3)->isEnabled());
}

TEST_F(SeatsTest, EveryRunStartsInCzechWithFourHumanSeats) {
  EXPECT_EQ(form->CurrentLanguage(), Language::Czech);
  EXPECT_EQ(form->windowTitle(), QString::fromUtf8("Jane Kavrone, nezlob se!"));
  for (int player = 1; player <= 4; ++player) {
    EXPECT_EQ(form->BoxState(player), PlayerKind::Human);
    EXPECT_TRUE(form->PlayerBox(player)->isEnabled());
    EXPECT_TRUE(form->NameEdit(player)->isVisible());
    EXPECT_TRUE(form->NameEdit(player)->text().isEmpty());
  }
}

}  // namespace
}  // namespace kavrone
