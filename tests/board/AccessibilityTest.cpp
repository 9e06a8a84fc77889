#include <QAccessible>
#include <QDeadlineTimer>
#include <QMessageBox>
#include <QThread>
#include <QTimer>
#include <array>
#include <functional>
#include <vector>

#include "AccessibleBoard.h"
#include "ChangeState.h"
#include "SpokenTexts.h"
#include "WindowFixture.h"

namespace kavrone {
namespace {

// --- Reading the tree the way an assistive tool does ----------------------

QAccessibleInterface* Of(QObject* object) { return QAccessible::queryAccessibleInterface(object); }
QString Name(QAccessibleInterface* node) {
  return node ? node->text(QAccessible::Name) : QString();
}
QString Description(QAccessibleInterface* node) {
  return node ? node->text(QAccessible::Description) : QString();
}

std::vector<QAccessibleInterface*> Children(QAccessibleInterface* node) {
  std::vector<QAccessibleInterface*> children;
  for (int i = 0; i < node->childCount(); ++i) children.push_back(node->child(i));
  return children;
}

// Depth first, the node itself included.
void Walk(QAccessibleInterface* node, const std::function<void(QAccessibleInterface*)>& visit) {
  visit(node);
  for (QAccessibleInterface* child : Children(node)) Walk(child, visit);
}

QAccessibleInterface* Find(QAccessibleInterface* root, QAccessible::Role role,
                           const QString& name) {
  QAccessibleInterface* found = nullptr;
  Walk(root, [&](QAccessibleInterface* node) {
    if (!found && node->role() == role && Name(node) == name) found = node;
  });
  return found;
}

void DoAction(QAccessibleInterface* node, const QString& action) {
  ASSERT_NE(node, nullptr);
  ASSERT_NE(node->actionInterface(), nullptr) << Name(node).toStdString();
  ASSERT_TRUE(node->actionInterface()->actionNames().contains(action)) << Name(node).toStdString();
  node->actionInterface()->doAction(action);
}
void Press(QAccessibleInterface* node) {
  DoAction(node, QAccessibleActionInterface::pressAction());
}

// Runs the event loop until `done`, for at most `ms`.
bool Until(const std::function<bool()>& done, int ms = 5000) {
  QDeadlineTimer deadline(ms);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (!done()) QThread::usleep(200);
  }
  return true;
}
// Lets every event already posted run, and the lines they speak be said.
void Settle() {
  for (int i = 0; i < 4; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

class AccessibilityTest : public WindowTest {
 protected:
  QAccessibleInterface* Root() { return Of(window.get()); }
  QAccessibleInterface* Board() { return Of(ui->board); }
  QAccessibleInterface* Die() { return Board()->child(0); }
  QAccessibleInterface* Turn() { return Board()->child(1); }
  QAccessibleInterface* Seat(int player) { return Board()->child(1 + player); }
  QAccessibleInterface* FigureNode(int player, int figure) {
    return Seat(player)->child(1 + figure);
  }
  AccessibleBoard& Spoken() { return window->Accessible(); }
  void ChooseEnglish() {
    ui->flags[2]->click();
    Settle();
  }
};

// --- The texts -------------------------------------------------------------

struct PlaceCase {
  const char* name;
  Language language;
  Code code;
  int owner;
  const char* words;
};

class PlaceInWords : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(PlaceInWords, SaysWhereAFigureStandsAsAPlayerWould) {
  const PlaceCase& c = GetParam();
  EXPECT_EQ(DescribePlace(c.language, c.code, c.owner), QString::fromUtf8(c.words));
}

INSTANTIATE_TEST_SUITE_P(
    Places, PlaceInWords,
    ::testing::Values(
        PlaceCase{"Yard", Language::English, -23, 2, "in the yard"},
        PlaceCase{"FarFromHome", Language::English, 17, 1, "square 17"},
        PlaceCase{"JustEntered", Language::English, 1, 1, "square 1"},
        PlaceCase{"WithinAThrowOfHome", Language::English, 45, 1,
                  "square 45, 4 squares before home"},
        PlaceCase{"LastSquare", Language::English, 48, 1, "square 48, 1 square before home"},
        PlaceCase{"GreenAcrossTheTurn", Language::English, 7, 2, "square 7, 6 squares before home"},
        PlaceCase{"GreenOneTooFar", Language::English, 6, 2, "square 6"},
        PlaceCase{"BluePastSquare48", Language::English, 36, 4, "square 36, 1 square before home"},
        PlaceCase{"HomeSlot", Language::English, -17, 1, "home slot 3"},
        PlaceCase{"CzechYard", Language::Czech, -11, 1, "na startu"},
        PlaceCase{"CzechFew", Language::Czech, 46, 1, "pole 46, 3 pole před domečkem"},
        PlaceCase{"CzechMany", Language::Czech, 43, 1, "pole 43, 6 polí před domečkem"},
        PlaceCase{"CzechHome", Language::Czech, -26, 2, "v domečku, pole 2"},
        PlaceCase{"FrenchOne", Language::French, 24, 3, "case 24, à 1 case de l'arrivée"},
        PlaceCase{"FrenchHome", Language::French, -48, 4, "à l'arrivée, case 4"}),
    [](const auto& param) { return std::string(param.param.name); });

struct LanguageCase {
  const char* name;
  Language language;
  const char* die;
  const char* figure;  // yellow figure 2
  const char* yard;
  const char* turn;
  const char* seat;  // green
  const char* musicLevel;
  const char* effectsVolume;
};

class SpokenLanguage : public AccessibilityTest,
                       public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(SpokenLanguage, NamesAndDescriptionsFollowTheFlags) {
  const LanguageCase& c = GetParam();
  // Away and back, so that every text was once in another language.
  ui->flags[c.language == Language::English ? 0 : 2]->click();
  ui->flags[static_cast<std::size_t>(c.language)]->click();
  Settle();
  EXPECT_EQ(Name(Die()), QString::fromUtf8(c.die));
  EXPECT_EQ(Name(FigureNode(3, 2)), QString::fromUtf8(c.figure));
  EXPECT_EQ(Description(FigureNode(3, 2)), QString::fromUtf8(c.yard));
  EXPECT_TRUE(Description(Turn()).startsWith(QString::fromUtf8(c.turn)))
      << Description(Turn()).toStdString();
  EXPECT_TRUE(Description(Die()).contains(QString::fromUtf8(c.turn)));
  EXPECT_EQ(Name(Seat(2)), QString::fromUtf8(c.seat));
  EXPECT_EQ(Description(Of(ui->musicSlider)), QString::fromUtf8(c.musicLevel));
  EXPECT_EQ(Name(Of(ui->effectsSlider)), QString::fromUtf8(c.effectsVolume));
  // The seat box names its kind in the same language.
  EXPECT_EQ(Name(Seat(1)->child(0)), QString::fromUtf8(LanguageTexts(c.language).human));
}

INSTANTIATE_TEST_SUITE_P(
    Languages, SpokenLanguage,
    ::testing::Values(
        LanguageCase{"Czech", Language::Czech, "Kostka", "Žlutá figurka 2", "Na startu",
                     "Červený hráč je na tahu.", "Zelený hráč", "-15,0 dB", "Hlasitost zvuků"},
        LanguageCase{"French", Language::French, "Dé", "Le pion jaune 2", "Au départ",
                     "Le joueur rouge joue.", "Le joueur vert", "-15,0 dB", "Volume des effets"},
        LanguageCase{"English", Language::English, "Die", "Yellow figure 2", "In the yard",
                     "Red player is on turn.", "Green player", "-15.0 dB", "Effects volume"}),
    [](const auto& param) { return std::string(param.param.name); });

// --- The tree ----------------------------------------------------------------

TEST_F(AccessibilityTest, TheTreeHoldsThePiecesAPlayerThinksOfAndNoSilentStops) {
  ChooseEnglish();
  QAccessibleInterface* root = Root();
  const std::vector<QAccessibleInterface*> top = Children(root);
  ASSERT_EQ(top.size(), 12u);
  EXPECT_EQ(top[3], Board());
  const QObject* expectedTop[] = {ui->titles[0],     ui->titles[1],      ui->titles[2],
                                  ui->board,         ui->newGameButton,  ui->flags[0],
                                  ui->flags[1],      ui->flags[2],       ui->musicSlider,
                                  ui->effectsSlider, ui->minimiseButton, ui->quitButton};
  for (std::size_t i = 0; i < top.size(); ++i) EXPECT_EQ(top[i]->object(), expectedTop[i]) << i;

  // The board: the die, the turn, the four seats, the four place marks.
  ASSERT_EQ(Board()->childCount(), 10);
  EXPECT_EQ(Die()->role(), QAccessible::Button);
  EXPECT_EQ(Name(Die()), QStringLiteral("Die"));
  EXPECT_EQ(Turn()->role(), QAccessible::StatusBar);
  const char* seats[] = {"Red player", "Green player", "Yellow player", "Blue player"};
  for (int player = 1; player <= 4; ++player) {
    QAccessibleInterface* seat = Seat(player);
    ASSERT_NE(seat, nullptr);
    EXPECT_EQ(seat->role(), QAccessible::Grouping);
    EXPECT_EQ(Name(seat), QString::fromUtf8(seats[player - 1]));
    EXPECT_EQ(seat->parent(), Board());
    EXPECT_EQ(Board()->indexOfChild(seat), 1 + player);
    ASSERT_EQ(seat->childCount(), 6);
    EXPECT_EQ(seat->child(0)->object(), ui->seatBoxes[player]);
    EXPECT_EQ(seat->child(0)->role(), QAccessible::CheckBox);
    EXPECT_EQ(seat->child(1)->object(), ui->nameEdits[player]);
    EXPECT_EQ(Description(seat), QStringLiteral("Human"));
    for (int figure = 1; figure <= 4; ++figure) {
      QAccessibleInterface* node = FigureNode(player, figure);
      EXPECT_EQ(node->object(), ui->figures[player][figure]);
      EXPECT_EQ(node->role(), QAccessible::Button);
      EXPECT_EQ(node->parent(), seat);
      EXPECT_EQ(seat->indexOfChild(node), 1 + figure);
    }
  }
  EXPECT_EQ(Die()->parent(), Board());
  EXPECT_EQ(Turn()->parent(), Board());

  // The news is told through notices the turn holds, never on the screen.
  ASSERT_GT(Turn()->childCount(), 0);
  for (QAccessibleInterface* notice : Children(Turn())) {
    EXPECT_EQ(notice->role(), QAccessible::Notification);
    EXPECT_TRUE(notice->state().invisible);
  }

  // Every stop speaks; no square and no hidden picture is met.
  int stops = 0;
  Walk(root, [&](QAccessibleInterface* node) {
    if (node->role() == QAccessible::Notification) return;
    ++stops;
    EXPECT_FALSE(Name(node).isEmpty()) << "a silent " << node->role();
    EXPECT_EQ(dynamic_cast<Square*>(node->object()), nullptr);
    for (PictureControl* face : ui->dieFaces) EXPECT_NE(node->object(), face);
    EXPECT_NE(node->object(), ui->card);
  });
  // The window, the lettering and its controls, the board's: the die, the
  // turn, the seats with their members, the place marks.
  EXPECT_EQ(stops, 1 + 12 + 2 + 4 * (1 + 6) + 4);
  // The lettering in English shows, with the title it reads.
  EXPECT_FALSE(top[2]->state().invisible);
  EXPECT_TRUE(top[0]->state().invisible);
  EXPECT_EQ(Name(top[2]), QString::fromUtf8(LanguageTexts(Language::English).title));
  for (int place = 1; place <= 4; ++place) {
    QAccessibleInterface* mark = Board()->child(5 + place);
    EXPECT_EQ(mark->object(), ui->placeMarks[static_cast<std::size_t>(place)]);
    EXPECT_EQ(mark->role(), QAccessible::Graphic);
    EXPECT_TRUE(mark->state().invisible);  // until a seat finishes
  }

  // The die is found where it is drawn.
  const QPoint dieCentre = ui->die->mapToGlobal(ui->die->rect().center());
  EXPECT_EQ(Board()->childAt(dieCentre.x(), dieCentre.y()), Die());
}

// Each object's parent lists it at the index it reports, all the way down
// from the application: a screen reader says nothing of an object that its
// parent does not list where the object says it is.
::testing::AssertionResult EveryParentListsItsChildren(QAccessibleInterface* node,
                                                       const QString& path = QStringLiteral("/")) {
  for (int i = 0; i < node->childCount(); ++i) {
    QAccessibleInterface* child = node->child(i);
    const QString at =
        path + QString::number(i) + QLatin1Char(' ') + Name(child) + QLatin1Char('/');
    if (!child) return ::testing::AssertionFailure() << path.toStdString() << i << " is missing";
    if (child->parent() != node) {
      return ::testing::AssertionFailure() << at.toStdString() << " names another parent";
    }
    if (node->indexOfChild(child) != i) {
      return ::testing::AssertionFailure()
             << at.toStdString() << " is listed at " << node->indexOfChild(child);
    }
    if (auto result = EveryParentListsItsChildren(child, at); !result) return result;
  }
  return ::testing::AssertionSuccess();
}

TEST_F(AccessibilityTest, TheTreeHoldsTogetherInEveryStateAndLanguage) {
  QAccessibleInterface* application = Of(qApp);
  for (int language = 0; language < 3; ++language) {
    SCOPED_TRACE(language);
    ui->flags[static_cast<std::size_t>(language)]->click();
    Settle();
    EXPECT_TRUE(EveryParentListsItsChildren(application)) << "at the start";
  }
  // During a game: options wait after a six, a name is typed.
  Game& game = window->GetGame();
  game.PressDie();
  ChangeState(game, [](GameState& s) { s.face = 6; });
  game.ReleaseDie();
  QTest::keyClicks(ui->nameEdits[2], QStringLiteral("Bert"));
  Settle();
  EXPECT_TRUE(EveryParentListsItsChildren(application)) << "during a game";

  // A finished seat, then the end of the game with its message open.
  table().SetPace(0.01);
  for (int player = 2; player <= 4; ++player) table().SetSeatKind(player, PlayerKind::Nobody);
  table().SetSeatKind(3, PlayerKind::Human);
  ChangeState(game, [](GameState& s) {
    s.figures[1][1] = 48;
    for (int figure = 2; figure <= 4; ++figure) s.figures[1][figure] = HomeSlot(1, figure);
    s.figures[3][1] = 24;
    for (int figure = 2; figure <= 4; ++figure) s.figures[3][figure] = HomeSlot(3, figure);
    s.playerOnTurn = 1;
    s.mayThrow = false;
    s.face = 1;
    s.options[1] = {HomeSlot(1, 1), 0, 0};
  });
  game.MoveFigure(1, 1);
  // The turn passes the empty seat to yellow.
  ASSERT_TRUE(Until([&] { return game.PlayerOnTurn() == 3 && !game.PassingEmptySeat(); }));
  Settle();
  ASSERT_FALSE(ui->seatBoxes[1]->isEnabled());
  EXPECT_TRUE(EveryParentListsItsChildren(application)) << "with a finished seat";
  bool checkedWithMessage = false;
  QTimer::singleShot(50, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    ASSERT_NE(modal, nullptr);
    Settle();
    EXPECT_TRUE(EveryParentListsItsChildren(application)) << "with the game-over message";
    checkedWithMessage = true;
    static_cast<QDialog*>(modal)->accept();
  });
  ChangeState(game, [](GameState& s) {
    s.playerOnTurn = 3;
    s.mayThrow = false;
    s.face = 1;
    s.options[1] = {HomeSlot(3, 1), 0, 0};
  });
  game.MoveFigure(3, 1);
  EXPECT_TRUE(checkedWithMessage);
  EXPECT_TRUE(EveryParentListsItsChildren(application)) << "after the game";
}

// --- Actions -------------------------------------------------------------------

TEST_F(AccessibilityTest, TheDiesActionThrowsLikeAPressAndRelease) {
  ChooseEnglish();
  Game& game = window->GetGame();
  ui->newGameButton->setFocus();
  Press(Die());
  // Held a moment, as a hand holds it: the die rolls meanwhile.
  ASSERT_TRUE(Until([&] { return table().IsArmed(TimedStep::RollDie); }));
  ASSERT_TRUE(Until([&] { return !table().IsArmed(TimedStep::RollDie); }));
  Settle();
  EXPECT_EQ(sound.Count(Cue::DieRolls), 1);
  ASSERT_GE(game.Face(), 1);
  ASSERT_LE(game.Face(), 6);
  // The press took the focus to the die, as a mouse press does.
  EXPECT_EQ(QApplication::focusWidget(), ui->focusHolder);
  EXPECT_TRUE(
      Description(Die()).startsWith(QStringLiteral("Red player throws %1.").arg(game.Face())))
      << Description(Die()).toStdString();
}

struct FigureActionCase {
  const char* name;
  bool throwSix;  // player 1 has thrown a six first
  int player;
  int figure;
  Cue cue;
  Code after;
};

class FigureAction : public AccessibilityTest,
                     public ::testing::WithParamInterface<FigureActionCase> {};

TEST_P(FigureAction, IsTakenExactlyWhenAClickIs) {
  const FigureActionCase& c = GetParam();
  ChooseEnglish();
  Game& game = window->GetGame();
  if (c.throwSix) {
    game.PressDie();
    ChangeState(game, [](GameState& s) { s.face = 6; });
    game.ReleaseDie();
    Settle();
  }
  const bool said =
      Description(FigureNode(c.player, c.figure)).contains(QStringLiteral("can move"));
  sound.played.clear();
  Press(FigureNode(c.player, c.figure));
  Settle();
  ASSERT_FALSE(sound.played.empty());
  EXPECT_EQ(sound.played.front(), c.cue);
  EXPECT_EQ(game.State().figures[c.player][c.figure], c.after);
  // The description said so beforehand.
  EXPECT_EQ(said, c.cue != Cue::Refused);
}

INSTANTIATE_TEST_SUITE_P(
    Figures, FigureAction,
    ::testing::Values(FigureActionCase{"BeforeAnyThrow", false, 1, 1, Cue::Refused, -11},
                      FigureActionCase{"AnotherPlayersFigure", true, 2, 1, Cue::Refused, -21},
                      FigureActionCase{"WithItsOption", true, 1, 3, Cue::Entry, 1}),
    [](const auto& param) { return std::string(param.param.name); });

// --- Announcements -----------------------------------------------------------

struct TurnCase {
  const char* name;
  Language language;
  std::vector<const char*> lines;
  const char* movable;  // what the die says after the throw
  const char* press;    // and once the turn has passed
};

class AnnouncedTurn : public AccessibilityTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(AnnouncedTurn, ACaptureIsToldInOrderInTheLanguageOfTheFlags) {
  const TurnCase& c = GetParam();
  ui->flags[static_cast<std::size_t>(c.language)]->click();
  table().SetSeatKind(2, PlayerKind::Human);
  // Red has figure 1 on square 5, Green figure 2 on square 8; Red throws 3.
  Game& game = window->GetGame();
  ChangeState(game, [](GameState& s) {
    s.figures[1][1] = 5;
    s.figures[2][2] = 8;
  });
  table().PlaceFigure(1, 1, 5);
  table().PlaceFigure(2, 2, 8);
  Settle();
  const qsizetype before = Spoken().Announcements().size();
  QStringList expected;
  for (const char* line : c.lines) expected << QString::fromUtf8(line);

  game.PressDie();
  ChangeState(game, [](GameState& s) { s.face = 3; });  // what the roll showed when let go
  game.ReleaseDie();
  Settle();
  // The die's live description tells the throw, then what can move.
  EXPECT_TRUE(Description(Die()).startsWith(expected[0])) << Description(Die()).toStdString();
  EXPECT_TRUE(Description(Die()).endsWith(QString::fromUtf8(c.movable)))
      << Description(Die()).toStdString();

  Press(FigureNode(1, 1));
  Settle();
  ASSERT_EQ(game.State().figures[1][1], 8);
  ASSERT_EQ(game.State().figures[2][2], -22);
  // A person is told which figures the throw lets move.
  expected.insert(1, QString::fromUtf8(c.movable));
  EXPECT_EQ(Spoken().Announcements().mid(before), expected);
  // The move, the capture and the new turn are told at once, then what to do.
  EXPECT_EQ(Description(Die()),
            expected.mid(2).join(QLatin1Char(' ')) + QLatin1Char(' ') + QString::fromUtf8(c.press));
  EXPECT_EQ(Description(Turn()), expected.back());
  EXPECT_EQ(Description(FigureNode(2, 2)), Sentence(DescribePlace(c.language, -22, 2)));
  // Each news in a notice of its own: a screen reader may come to the one
  // before after the next has been told.
  QStringList notices;
  for (QAccessibleInterface* notice : Children(Turn())) notices << Name(notice);
  EXPECT_TRUE(notices.contains(expected.mid(0, 2).join(QLatin1Char(' ')))) << "the throw's";
  EXPECT_TRUE(notices.contains(expected.mid(2).join(QLatin1Char(' ')))) << "the move's";
}

INSTANTIATE_TEST_SUITE_P(
    Languages, AnnouncedTurn,
    ::testing::Values(
        TurnCase{
            "English",
            Language::English,
            {"Red player throws 3.", "Red figure 1 moves to square 8.",
             "Green figure 2 is captured and goes back to its yard.", "Green player is on turn."},
            "Figures that can move: 1.",
            "Press the die to throw."},
        TurnCase{"Czech",
                 Language::Czech,
                 {"Červený hráč hodil 3.", "Červená figurka 1 táhne na pole 8.",
                  "Zelená figurka 2 je vyhozena zpět na start.", "Zelený hráč je na tahu."},
                 "Táhnout mohou figurky 1.",
                 "Stiskněte kostku a hoďte."},
        TurnCase{"French",
                 Language::French,
                 {"Le joueur rouge fait 3.", "Le pion rouge 1 va sur la case 8.",
                  "Le pion vert 2 est pris et retourne au départ.", "Le joueur vert joue."},
                 "Pions jouables : 1.",
                 "Appuyez sur le dé pour lancer."}),
    [](const auto& param) { return std::string(param.param.name); });

// A release is a throw only after a press that rolled: let go before the
// first face it throws nothing, and a release with no roll says nothing.
TEST_F(AccessibilityTest, AReleaseIsToldAsAThrowOnlyAfterARoll) {
  ChooseEnglish();
  Game& game = window->GetGame();
  qsizetype before = Spoken().Announcements().size();
  // No press: nothing rolled, though the rules count the release.
  game.ReleaseDie();
  Settle();
  EXPECT_EQ(Spoken().Announcements().mid(before),
            QStringList({QStringLiteral("No six: throw again.")}));
  before = Spoken().Announcements().size();
  game.PressDie();
  game.ReleaseDie();  // before the die's first face
  Settle();
  EXPECT_EQ(Spoken().Announcements().mid(before).first(2),
            QStringList({QStringLiteral("Red player threw nothing."),
                         QStringLiteral("No six: throw again.")}));
}

// What a slider, a seat and the die say as they change.
TEST_F(AccessibilityTest, SlidersSeatsAndTheLanguageAreToldAsTheyChange) {
  ChooseEnglish();
  ui->effectsSlider->setValue(200);
  ui->musicSlider->setValue(1);
  Settle();
  EXPECT_EQ(Description(Of(ui->effectsSlider)), QStringLiteral("silent"));
  EXPECT_EQ(Description(Of(ui->musicSlider)), QStringLiteral("-0.5 dB"));

  // A name typed for a person's seat is part of what the seat says.
  QTest::keyClicks(ui->nameEdits[3], QStringLiteral("Bert"));
  Settle();
  EXPECT_EQ(Description(Seat(3)), QStringLiteral("Human, Bert"));

  // What was said in another language is not said again in this one.
  Game& game = window->GetGame();
  game.PressDie();
  ChangeState(game, [](GameState& s) { s.face = 2; });
  game.ReleaseDie();
  Settle();
  ASSERT_TRUE(Description(Die()).contains(QStringLiteral("Red player throws 2.")));
  ui->flags[0]->click();
  Settle();
  EXPECT_FALSE(Description(Die()).contains(QStringLiteral("throws")))
      << Description(Die()).toStdString();
  EXPECT_FALSE(Description(Die()).contains(QString::fromUtf8("hodil")))
      << Description(Die()).toStdString();
  // What the die shows and what to do next are told in the new one.
  EXPECT_EQ(Description(Die()),
            QString::fromUtf8("Na kostce je 2. Nepadla šestka: házejte znovu."));
}

// With every seat empty the turn never comes to rest: what is said then is
// said at once, not held for the end of the passing. Throws for the empty
// seats, one after another, each said before the next.
TEST_F(AccessibilityTest, AtAnEmptyTableEveryThrowIsSaidAtOnce) {
  ChooseEnglish();
  for (int player = 1; player <= 4; ++player) table().SetSeatKind(player, PlayerKind::Nobody);
  ui->newGameButton->click();
  Settle();
  static const char* const kColours[] = {"", "Red", "Green", "Yellow", "Blue"};
  Game& game = window->GetGame();
  // The notices under the turn marker carry what is said, each its line.
  const auto said = [&](const QString& line) {
    for (int i = 0; i < Turn()->childCount(); ++i)
      if (Turn()->child(i)->text(QAccessible::Name).contains(line)) return true;
    return false;
  };
  for (int i = 0; i < 12; ++i) {
    ASSERT_TRUE(game.PassingEmptySeat());
    const int face = 1 + i % 5;
    // The seat that throws: the turn may pass on while the line is said.
    const QString told = QStringLiteral("%1 player throws %2.")
                             .arg(QLatin1String(kColours[game.PlayerOnTurn()]))
                             .arg(face);
    game.PressDie();
    ChangeState(game, [face](GameState& s) { s.face = static_cast<std::uint8_t>(face); });
    game.ReleaseDie();
    Settle();
    EXPECT_TRUE(said(told)) << "throw " << i << ": " << told.toStdString();
    game.RunStep(TimedStep::PassEmptySeat);
    Settle();
  }
}

// What a figure's description says the throw lets it do.
struct FigureCase {
  const char* name;
  int player;                              // on turn
  std::vector<std::array<int, 3>> placed;  // player, figure, code
  int face;
  int figure;  // of the player on turn
  const char* says;
};

void PrintTo(const FigureCase& c, std::ostream* os) { *os << c.name; }

class FigureSays : public AccessibilityTest, public ::testing::WithParamInterface<FigureCase> {};

TEST_P(FigureSays, WhatTheThrowLetsItDo) {
  const FigureCase& c = GetParam();
  ChooseEnglish();
  Game& game = window->GetGame();
  ChangeState(game, [&c](GameState& s) {
    s.playerOnTurn = static_cast<std::uint8_t>(c.player);
    for (const auto& [player, figure, code] : c.placed) s.figures[player][figure] = Code(code);
  });
  game.PressDie();
  ChangeState(game, [&c](GameState& s) { s.face = static_cast<std::uint8_t>(c.face); });
  game.ReleaseDie();
  Settle();
  EXPECT_EQ(Description(FigureNode(c.player, c.figure)), QString::fromUtf8(c.says));
}

INSTANTIATE_TEST_SUITE_P(
    Throws, FigureSays,
    ::testing::Values(FigureCase{"ItsMove", 1, {{1, 1, 5}}, 3, 1, "Square 5, can move to square 8"},
                      FigureCase{"CapturingRed",
                                 2,
                                 {{2, 1, 13}, {1, 1, 15}},
                                 2,
                                 1,
                                 "Square 13, can move to square 15, capturing Red figure 1"},
                      FigureCase{"NoMoveWithThisThrow",
                                 1,
                                 {{1, 1, 5}},
                                 3,
                                 2,
                                 "In the yard, cannot move with this throw"}),
    [](const auto& param) { return std::string(param.param.name); });

// A computer's turn is told as a person's is; the computer chooses by
// itself, so its throw is told without what can move.
TEST_F(AccessibilityTest, AComputersTurnIsToldAndItsThrowWithoutWhatCanMove) {
  ChooseEnglish();
  qint64 now = 0;
  Spoken().SetClock([&now] { return now; });
  table().SetSeatKind(2, PlayerKind::Computer);
  Game& game = window->GetGame();
  // Red's third throw without a six passes the turn to green.
  ChangeState(game, [](GameState& s) { s.offTrackThrows = 2; });
  Settle();
  qsizetype before = Spoken().Announcements().size();
  table().SetPace(0.01);
  game.PressDie();
  ChangeState(game, [](GameState& s) { s.face = 3; });
  game.ReleaseDie();
  // Green's steps are taken here, not by the computer's own timers.
  table().Disarm(TimedStep::ComputerPressesDie);
  Settle();
  // A computer's turn has no line of its own: its move begins with its colour.
  EXPECT_EQ(Spoken().Announcements().mid(before),
            QStringList({QStringLiteral("Red player throws 3."),
                         QStringLiteral("No six in three throws.")}));
  // A screen reader has said all that by the time green throws.
  now += 60000;
  before = Spoken().Announcements().size();
  game.ComputerPressesDie();
  ChangeState(game, [](GameState& s) { s.face = 6; });
  game.ComputerReleasesDie();
  table().Disarm(TimedStep::ComputerChoosesMove);
  Settle();
  // Nobody is told what the computer may move; its throw comes with its move.
  EXPECT_EQ(Spoken().Announcements().size(), before);
  game.ComputerChoosesMove();
  table().Disarm(TimedStep::ComputerPressesDie);
  Settle();
  const QStringList told = Spoken().Announcements().mid(before);
  ASSERT_EQ(told.size(), 1) << told.join(QStringLiteral(" | ")).toStdString();
  EXPECT_TRUE(told[0].startsWith(QStringLiteral("Green 6: figure ")) &&
              told[0].endsWith(QStringLiteral(" enters.")))
      << told[0].toStdString();
}

// Each finisher is told with its place, and its seat is named by it until
// a new game takes the places away.
TEST_F(AccessibilityTest, EveryFinisherIsToldWithItsPlaceUntilANewGame) {
  ChooseEnglish();
  const int finishers[5] = {0, 3, 1, 4, 2};  // [place] -> player
  const char* ordinals[5] = {"", "1st", "2nd", "3rd", "4th"};
  const char* players[5] = {"", "Red player", "Green player", "Yellow player", "Blue player"};
  QStringList places;
  for (int place = 1; place <= 4; ++place) {
    const qsizetype before = Spoken().Announcements().size();
    table().ShowPlaceMark(place, finishers[place]);
    Settle();
    EXPECT_EQ(Spoken().Announcements().mid(before),
              QStringList({QStringLiteral("%1 finishes in %2 place.")
                               .arg(QLatin1String(players[finishers[place]]),
                                    QLatin1String(ordinals[place]))}));
    EXPECT_EQ(Name(Seat(finishers[place])->child(0)),
              QStringLiteral("%1 place").arg(QLatin1String(ordinals[place])));
    places << QStringLiteral("%1 place: %2")
                  .arg(QLatin1String(ordinals[place]), QLatin1String(players[finishers[place]]));
  }
  EXPECT_TRUE(Description(Turn()).endsWith(
      QStringLiteral("Places: %1.").arg(places.join(QStringLiteral(", ")))))
      << Description(Turn()).toStdString();
  table().HidePlaceMarks();
  Settle();
  for (int player = 1; player <= 4; ++player) {
    EXPECT_EQ(Name(Seat(player)->child(0)), QStringLiteral("Human")) << player;
  }
  EXPECT_FALSE(Description(Turn()).contains(QStringLiteral("Places")));
}

// A finished seat's box is disabled: its toggle action changes nothing.
TEST_F(AccessibilityTest, AFinishedSeatsBoxTakesNoToggle) {
  table().EnableSeat(2, false);
  DoAction(Seat(2)->child(0), QAccessibleActionInterface::toggleAction());
  Settle();
  EXPECT_EQ(table().SeatKind(2), PlayerKind::Human);
}

struct ComputerTurnCase {
  const char* name;
  Language language;
  std::vector<const char*> lines;
};

class ComputerTurn : public AccessibilityTest,
                     public ::testing::WithParamInterface<ComputerTurnCase> {};

// The computer throws faster than sentences are said: its turn is told in
// one short line once played, the person who comes next as always.
TEST_P(ComputerTurn, IsToldInOneShortLineOnceItIsPlayed) {
  const ComputerTurnCase& c = GetParam();
  ui->flags[static_cast<std::size_t>(c.language)]->click();
  Spoken().SetClock([] { return 0; });
  table().SetSeatKind(2, PlayerKind::Computer);
  Game& game = window->GetGame();
  // Green, on turn, has figure 1 on square 20 and Red figure 2 stands on 23.
  ChangeState(game, [](GameState& s) {
    s.figures[2][1] = 20;
    s.figures[1][2] = 23;
    s.playerOnTurn = 2;
  });
  table().PlaceFigure(2, 1, 20);
  table().PlaceFigure(1, 2, 23);
  Settle();
  const qsizetype before = Spoken().Announcements().size();
  game.ComputerPressesDie();
  ChangeState(game, [](GameState& s) { s.face = 3; });
  game.ComputerReleasesDie();
  Settle();
  // Nothing yet: the throw is told with its move.
  EXPECT_EQ(Spoken().Announcements().size(), before);
  game.ComputerChoosesMove();
  Settle();
  ASSERT_EQ(game.State().figures[1][2], -12);
  QStringList expected;
  for (const char* line : c.lines) expected << QString::fromUtf8(line);
  EXPECT_EQ(Spoken().Announcements().mid(before), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, ComputerTurn,
    ::testing::Values(ComputerTurnCase{"English",
                                       Language::English,
                                       {"Green 3: figure 1 to 23, captures Red figure 2.",
                                        "Yellow player is on turn."}},
                      ComputerTurnCase{"Czech",
                                       Language::Czech,
                                       {"Zelený 3: figurka 1 na 23, vyhazuje červenou figurku 2.",
                                        "Žlutý hráč je na tahu."}},
                      ComputerTurnCase{"French",
                                       Language::French,
                                       {"Vert 3 : pion 1 sur 23, prend le pion rouge 2.",
                                        "Le joueur jaune joue."}}),
    [](const auto& param) { return std::string(param.param.name); });

// --- Keeping up -----------------------------------------------------------------

// Tells of the pause the rules hold after a throw that ends the turn.
class PauseWatch : public TableEvents {
 public:
  explicit PauseWatch(const GameView& game) : game_(game) {}
  void FigurePlaced(int player, int, Code code) override {
    captures += player != game_.PlayerOnTurn() && Position(code).kind() == Position::Kind::Yard;
  }
  void CuePlayed(Cue cue) override {
    if (cue != Cue::FailedThrow) return;
    paused =
        game_.LastThrow() == ThrowOutcome::ThreeFailed || game_.LastThrow() == ThrowOutcome::NoMove;
  }
  bool paused = false;
  int captures = 0;

 private:
  const GameView& game_;
};

class ToldInTime : public AccessibilityTest, public ::testing::WithParamInterface<Language> {};

// Four computer seats play a whole game at the game's own pace, on a clock
// of the test's own; a screen reader says each line at its usual pace, one
// after another. The news never runs further ahead of what it can say than
// a line or so, and every throw and capture of a computer is told.
TEST_P(ToldInTime, FourComputerSeatsAreToldNoFasterThanAScreenReaderSpeaks) {
  const Language language = GetParam();
  ui->flags[static_cast<std::size_t>(language)]->click();
  Settle();
  Game& game = window->GetGame();
  long long now = 0;  // the game's own time, in ms
  Spoken().SetClock([&] { return now; });
  PauseWatch pauses(game);
  window->Events().Add(pauses);

  struct Told {
    long long at;
    QString line;
  };
  std::vector<Told> told;
  qsizetype seen = Spoken().Announcements().size();
  auto collect = [&] {
    const QStringList& lines = Spoken().Announcements();
    for (; seen < lines.size(); ++seen) told.push_back({now, lines[seen]});
  };
  int throws = 0;
  // The window's timers, quick; the time each step stands for, on the clock.
  table().SetPace(0.002);
  table().OnStep([&](TimedStep step) {
    collect();
    if (step == TimedStep::StartMusic) return table().Disarm(step);
    if (step == TimedStep::ComputerPressesDie || step == TimedStep::ComputerReleasesDie ||
        step == TimedStep::ComputerChoosesMove) {
      now += DelayOf(step);
    }
    throws += step == TimedStep::ComputerReleasesDie ? 1 : 0;
    game.RunStep(step);
    if (pauses.paused) now += 750;
    pauses.paused = false;
  });
  QTimer closer;
  closer.setInterval(2);
  QObject::connect(&closer, &QTimer::timeout, [] {
    if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget())) box->accept();
  });
  closer.start();
  for (int player = 1; player <= 4; ++player) table().SetSeatKind(player, PlayerKind::Computer);
  sound.played.clear();
  game.NewGame();
  pauses.captures = 0;  // the new game's own
  // A guard against a game that never ends, not a bound on its speed.
  ASSERT_TRUE(Until([&] { return game.IsOver() && !QApplication::activeModalWidget(); }, 120000));
  Settle();
  collect();
  window->Events().Remove(pauses);

  // One after another at the usual pace: how long the news of each step
  // waits before it begins to be said.
  const SpokenTexts& t = SpokenTextsOf(language);
  const QString capturing = QString::fromUtf8(t.briefCaptures).arg(QString(), QString()).trimmed();
  QStringList mustBeTold{QString::fromUtf8(t.gameOver)};
  for (int player = 1; player <= 4; ++player) {
    for (int place = 1; place <= 4; ++place) {
      mustBeTold << QString::fromUtf8(t.briefFinished)
                        .arg(QString::fromUtf8(t.colours[player]),
                             QString::fromUtf8(t.ordinals[place]));
    }
  }
  const QString endPlaces = QString::fromUtf8(t.places).arg(QString()).chopped(1);
  long long saidBy = 0;
  long long longestWait = 0;
  long long waits = 0;
  int steps = 0;
  QString waitedLongest;
  for (std::size_t i = 0; i < told.size(); ++i) {
    const Told& line = told[i];
    const long long start = std::max(saidBy, line.at);
    if (i == 0 || told[i - 1].at != line.at) {
      const long long wait = start - line.at;
      waits += wait;
      ++steps;
      if (wait > longestWait) {
        longestWait = wait;
        waitedLongest = line.line;
      }
      // Far behind, only a capture, a place or the end of the game is told.
      if (wait > 2500 && !line.line.contains(capturing) && !mustBeTold.contains(line.line) &&
          !line.line.startsWith(endPlaces)) {
        ADD_FAILURE() << "told " << wait << " ms behind: " << line.line.toStdString();
      }
    }
    saidBy = start + SpokenMs(language, line.line);
  }
  // A burst of captures may hold the news a few seconds; it catches up
  // after it.
  EXPECT_LT(longestWait, 8000) << waitedLongest.toStdString() << " in a game of " << now << " ms";
  ASSERT_GT(steps, 0);
  EXPECT_LT(waits / steps, 1500) << "on average, over " << steps << " steps told";

  // Every computer turn is told, a capture in full.
  int brief = 0;
  int captures = 0;
  for (const Told& line : told) {
    for (int player = 1; player <= 4; ++player) {
      brief += line.line.startsWith(QString::fromUtf8(t.colours[player])) ? 1 : 0;
    }
    captures += line.line.contains(capturing) ? 1 : 0;
  }
  EXPECT_EQ(captures, pauses.captures);
  EXPECT_GT(throws, 100);
  EXPECT_GT(brief, throws / 3) << "of " << throws << " throws";
}

std::string LanguageName(const ::testing::TestParamInfo<Language>& info) {
  static const char* const kNames[3] = {"Czech", "French", "English"};
  return kNames[static_cast<std::size_t>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Languages, ToldInTime,
                         ::testing::Values(Language::Czech, Language::French, Language::English),
                         LanguageName);

// --- A whole game --------------------------------------------------------------

TEST_F(AccessibilityTest, AOneSeatGameIsPlayedToItsEndThroughTheAccessibilityInterfaceAlone) {
  // The pauses after a throw without a move last a millisecond here.
  table().SetPace(0.001);
  QAccessibleInterface* root = Root();
  Press(Find(root, QAccessible::Button, QStringLiteral("English")));
  ASSERT_TRUE(Until([&] { return Find(root, QAccessible::Button, QStringLiteral("Die")); }));
  QAccessibleInterface* die = Find(root, QAccessible::Button, QStringLiteral("Die"));
  const char* others[] = {"Green player", "Yellow player", "Blue player"};
  for (const char* seatName : others) {
    QAccessibleInterface* seat = Find(root, QAccessible::Grouping, QString::fromUtf8(seatName));
    ASSERT_NE(seat, nullptr);
    DoAction(seat->child(0), QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(Description(seat), QStringLiteral("Nobody"));
  }
  QAccessibleInterface* red = Find(root, QAccessible::Grouping, QStringLiteral("Red player"));
  ASSERT_NE(red, nullptr);

  // The game-over message is read and closed through its own interface.
  QString gameOverText;
  bool closing = false;
  QTimer closer;
  closer.setInterval(5);
  QObject::connect(&closer, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || closing) return;
    closing = true;
    QAccessibleInterface* ok = nullptr;
    Walk(Of(modal), [&](QAccessibleInterface* node) {
      if (node->role() == QAccessible::StaticText && gameOverText.isEmpty())
        gameOverText = Name(node);
      if (node->role() == QAccessible::Button) ok = node;
    });
    Press(ok);
  });
  closer.start();

  // One step of a player who hears the descriptions: move a figure that can
  // move, else throw when the die asks for it.
  int throws = 0;
  int moves = 0;
  auto act = [&]() -> bool {
    QAccessibleInterface* movable = nullptr;
    QStringList numbers;
    for (int figure = 1; figure <= 4; ++figure) {
      QAccessibleInterface* node = red->child(1 + figure);
      if (Description(node).contains(QStringLiteral("can move to"))) {
        if (!movable) movable = node;
        numbers << QString::number(figure);
      }
    }
    const QString dieSays = Description(die);
    if (movable) {
      // The die lists the same figures as the figures themselves.
      EXPECT_TRUE(dieSays.contains(
          QStringLiteral("Figures that can move: %1.").arg(numbers.join(QStringLiteral(", ")))))
          << dieSays.toStdString();
      Press(movable);
      ++moves;
      return true;
    }
    if (dieSays.endsWith(QStringLiteral("Press the die to throw.")) ||
        dieSays.endsWith(QStringLiteral("throw again."))) {
      Press(die);
      ++throws;
      return true;
    }
    return false;
  };
  QDeadlineTimer deadline(120000);
  while (!closing || QApplication::activeModalWidget()) {
    ASSERT_FALSE(deadline.hasExpired()) << throws << " throws, " << moves << " moves; the die says "
                                        << Description(die).toStdString();
    if (!closing && act()) {
      Settle();
    } else {
      QCoreApplication::processEvents(QEventLoop::AllEvents);
      QThread::usleep(200);
    }
  }
  closer.stop();

  EXPECT_EQ(gameOverText, QStringLiteral("Game over"));
  EXPECT_GT(moves, 10);
  Settle();
  for (int figure = 1; figure <= 4; ++figure) {
    EXPECT_TRUE(Description(red->child(1 + figure)).startsWith(QStringLiteral("Home slot")));
  }
  EXPECT_TRUE(Description(die).endsWith(QStringLiteral(
      "Red player finishes in 1st place. Game over. Places: 1st place: Red player.")))
      << Description(die).toStdString();
  EXPECT_EQ(Description(Turn()), QStringLiteral("Game over. Places: 1st place: Red player."));
  EXPECT_EQ(Description(red), QStringLiteral("1st place"));
  const QStringList& lines = Spoken().Announcements();
  ASSERT_GE(lines.size(), 3);
  EXPECT_EQ(lines.mid(lines.size() - 3),
            QStringList({QStringLiteral("Red player finishes in 1st place."),
                         QStringLiteral("Game over."),
                         QStringLiteral("Places: 1st place: Red player.")}));
}

}  // namespace
}  // namespace kavrone
