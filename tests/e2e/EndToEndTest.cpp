#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <cstring>
#include <memory>

namespace {

// Runs xdotool with the given arguments and returns what it printed.
QString Xdo(const QStringList& arguments) {
  QProcess xdo;
  xdo.start(QStringLiteral("xdotool"), arguments);
  xdo.waitForFinished(10000);
  return QString::fromUtf8(xdo.readAllStandardOutput()).trimmed();
}

// A plain window behind the game that counts the presses it gets.
class Backdrop : public QWidget {
 public:
  Backdrop() {
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setPalette(QPalette(QColor(255, 0, 255)));
    setAutoFillBackground(true);
    setGeometry(QGuiApplication::primaryScreen()->geometry());
  }
  int presses = 0;

 protected:
  void mousePressEvent(QMouseEvent*) override { ++presses; }
};

class Game : public ::testing::Test {
 protected:
  void SetUp() override {
    // No button held and the pointer parked in a corner, whatever ran before.
    Xdo({QStringLiteral("mousemove"), QStringLiteral("0"), QStringLiteral("0")});
    backdrop = std::make_unique<Backdrop>();
    backdrop->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(backdrop.get()));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ALSOFT_DRIVERS"), QStringLiteral("null"));
    game.setProcessEnvironment(environment);
    game.start(QStringLiteral(KAVRONE_BINARY), {});
    ASSERT_TRUE(game.waitForStarted());
    window = FindWindow(QStringLiteral("Jane Kavrone"));
    ASSERT_FALSE(window.isEmpty()) << "the game's window did not appear";
    // Ready when the card is painted where it belongs.
    ASSERT_TRUE(Eventually([this] {
      const QRgb pixel = Screenshot().pixel(Geometry().topLeft() + QPoint(150, 100));
      return qBlue(pixel) > 150 && qRed(pixel) < 80;
    })) << "the card was never painted";
    QTest::qWait(300);
  }
  void TearDown() override {
    for (const char* button : {"1", "3"}) {
      Xdo({QStringLiteral("mouseup"), QString::fromUtf8(button)});
    }
    Xdo({QStringLiteral("mousemove"), QStringLiteral("0"), QStringLiteral("0")});
    if (game.state() != QProcess::NotRunning) {
      game.kill();
      game.waitForFinished();
    }
  }

  // Polls a condition for up to 15 seconds: a loaded machine starts slowly.
  template <typename Condition>
  static bool Eventually(Condition condition, int ms = 15000) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
      if (clock.elapsed() > ms) return false;
      QTest::qWait(50);
    }
    return true;
  }

  static QString FindWindow(const QString& name) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 15000) {
      const QString id = Xdo({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                              QStringLiteral("--name"), name})
                             .section(QLatin1Char('\n'), 0, 0);
      if (!id.isEmpty()) return id;
      QTest::qWait(100);
    }
    return {};
  }

  QRect Geometry() const {
    // "Position: 136,89 (screen: 0)" and "Geometry: 751x589".
    const QString text = Xdo({QStringLiteral("getwindowgeometry"), window});
    QRect rect;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
      const QString value =
          line.section(QLatin1Char(':'), 1).trimmed().section(QLatin1Char(' '), 0, 0);
      if (line.trimmed().startsWith(QLatin1String("Position"))) {
        rect.moveTopLeft({value.section(QLatin1Char(','), 0, 0).toInt(),
                          value.section(QLatin1Char(','), 1, 1).toInt()});
      } else if (line.trimmed().startsWith(QLatin1String("Geometry"))) {
        rect.setSize({value.section(QLatin1Char('x'), 0, 0).toInt(),
                      value.section(QLatin1Char('x'), 1, 1).toInt()});
      }
    }
    return rect;
  }

  // Clicks a point of the game window with real X input.
  void Click(QPoint inWindow, int button = 1) {
    const QPoint at = Geometry().topLeft() + inWindow;
    Xdo({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
         QStringLiteral("click"), QString::number(button)});
    QTest::qWait(150);
  }

  QImage Screenshot() const {
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(
        QImage::Format_RGB32);
  }

  QString Title() const { return Xdo({QStringLiteral("getwindowname"), window}); }

  // Presses or releases a mouse button at a point of the game window.
  void Button(const char* action, QPoint inWindow, int button = 1) {
    const QPoint at = Geometry().topLeft() + inWindow;
    Xdo({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
         QString::fromUtf8(action), QString::number(button)});
  }

  // A part of the window as it stands on the screen now.
  QImage Region(QRect inWindow) const {
    return Screenshot().copy(inWindow.translated(Geometry().topLeft()));
  }

  // Clicks a seat box `times` times on its tick square.
  void ClickBox(int player, int times) {
    static const QPoint kBoxes[5] = {{}, {88, 432}, {24, 144}, {312, 80}, {376, 368}};
    for (int i = 0; i < times; ++i) Click(kPanel + kBoxes[player] + QPoint(6, 8));
  }

  static constexpr QPoint kPanel{80, 72};
  static constexpr QPoint kDie{80 + 184 + 40, 72 + 200 + 30};
  static constexpr QPoint kNewGame{544 + 64, 288 + 15};

  std::unique_ptr<Backdrop> backdrop;
  QProcess game;
  QString window;
};

TEST_F(Game, OpensCentredAsABorderlessCard) {
  const QSize screen = QGuiApplication::primaryScreen()->virtualSize();
  const QRect geometry = Geometry();
  EXPECT_EQ(geometry.size(), QSize(751, 589));
  EXPECT_EQ(geometry.topLeft(), QPoint(std::max(0, (screen.width() - 751) / 2),
                                       std::max(0, (screen.height() - 589) / 2)));
  EXPECT_EQ(Title(), QString::fromUtf8("Jane Kavrone, nezlob se!"));

  // The card is blue where no control stands on it.
  const QImage shot = Screenshot();
  for (QPoint onCard : {QPoint(150, 100), QPoint(60, 400), QPoint(460, 480)}) {
    const QRgb pixel = shot.pixel(geometry.topLeft() + onCard);
    EXPECT_GT(qBlue(pixel), 150) << onCard.x() << "," << onCard.y();
    EXPECT_LT(qRed(pixel), 80) << onCard.x() << "," << onCard.y();
  }
  // The window is shaped: X knows its see-through parts.
  QProcess info;
  info.start(QStringLiteral("xwininfo"), {QStringLiteral("-shape"), QStringLiteral("-id"), window});
  info.waitForFinished(10000);
  const QString shape = QString::fromUtf8(info.readAllStandardOutput());
  EXPECT_TRUE(shape.contains(QLatin1String("Window shape extents")) ||
              shape.contains(QLatin1String("Window is shaped")))
      << shape.toStdString();
}

TEST_F(Game, ClicksOnSeeThroughPixelsReachTheWindowBehind) {
  const int before = backdrop->presses;
  // Outside the card's rounded top-left corner.
  Click({2, 2});
  QTest::qWait(100);
  EXPECT_EQ(backdrop->presses, before + 1);
  // On the card: the game takes the click.
  Click({150, 100});
  QTest::qWait(100);
  EXPECT_EQ(backdrop->presses, before + 1);
}

TEST_F(Game, FlagsSwitchTheTitle) {
  const struct {
    int y;
    const char* title;
  } flags[] = {{408, "Jean Kavron, t` en fais pas!"},
               {432, "John Kavron, ärgere Dich nicht!"},
               {384, "Jane Kavrone, nezlob se!"}};
  for (const auto& [y, title] : flags) {
    Click({688 + 14, y + 10});
    const QString expected = QString::fromUtf8(title);
    EXPECT_TRUE(Eventually([&] { return Title() == expected; }))
        << Title().toStdString() << " instead of " << title;
  }
}

TEST_F(Game, QuitEndsTheGameAtOnce) {
  Click({608 + 12, 40 + 12});
  if (game.state() != QProcess::NotRunning) game.waitForFinished(15000);
  EXPECT_EQ(game.state(), QProcess::NotRunning);
  EXPECT_EQ(game.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(game.exitCode(), 0);
}

TEST_F(Game, APersonThrowsAndMoves) {
  // Player 1 plays alone: the other three seats become empty.
  for (int player = 2; player <= 4; ++player) ClickBox(player, 1);
  const QRect yardFigure(kPanel + QPoint(96, 359), QSize(25, 33));
  const QRect squareOne(kPanel + QPoint(192, 391), QSize(25, 33));
  // The red figure's body: where it stands, a good few of these pixels show.
  auto redPixels = [this](QRect area) {
    const QImage image = Region(area);
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        const QRgb p = image.pixel(x, y);
        count += qRed(p) > 170 && qGreen(p) < 130 && qBlue(p) < 110 ? 1 : 0;
      }
    }
    return count;
  };
  // The outlined figure with its mark shows some 37 such pixels; an empty
  // square a handful at most.
  constexpr int kFigureRed = 25;
  // Only the figure, not the red square beneath it.
  const QRect yardBody(yardFigure.topLeft(), QSize(25, 24));
  const QRect squareBody(squareOne.topLeft(), QSize(25, 24));
  ASSERT_GT(redPixels(yardBody), kFigureRed);
  ASSERT_LT(redPixels(squareBody), 5);
  bool moved = false;
  for (int throwNumber = 0; throwNumber < 60 && !moved; ++throwNumber) {
    Button("mousedown", kDie);
    QTest::qWait(120);
    Button("mouseup", kDie);
    QTest::qWait(150);
    // A click on the figure: refused without a six, an entry with one.
    Click(kPanel + QPoint(96 + 12, 359 + 16));
    QTest::qWait(900);
    moved = redPixels(squareBody) > kFigureRed;
  }
  ASSERT_TRUE(moved) << "no six in sixty throws";
  EXPECT_LT(redPixels(yardBody), 5);
}

TEST_F(Game, RightPressOnTheDieReleasedBesideItKeepsItRolling) {
  const QRect die(kDie - QPoint(40, 30), QSize(129, 89));
  Button("mousedown", kDie, 3);
  QTest::qWait(50);
  Button("mouseup", kPanel + QPoint(470, 20), 3);
  // The faces go on changing while nobody holds the die.
  QImage last = Region(die);
  int changes = 0;
  EXPECT_TRUE(Eventually([&] {
    const QImage now = Region(die);
    changes += now != last ? 1 : 0;
    last = now;
    return changes >= 3;
  }));
  // A press and release on the die throws; the face then stays.
  Click(kDie);
  QTest::qWait(100);
  const QImage thrown = Region(die);
  QTest::qWait(200);
  EXPECT_EQ(Region(die), thrown);
}

TEST_F(Game, FourComputerSeatsPlayOnAndQuitEndsThemAtOnce) {
  for (int player = 1; player <= 4; ++player) ClickBox(player, 2);
  Click(kNewGame);
  QRect board(kPanel + QPoint(20, 0), QSize(440, 460));
  const QImage start = Region(board);
  EXPECT_TRUE(Eventually([&] { return Region(board) != start; }, 12000))
      << "nothing moved in twelve seconds";
  ASSERT_EQ(game.state(), QProcess::Running);
  Click({608 + 12, 40 + 12});
  if (game.state() != QProcess::NotRunning) game.waitForFinished(15000);
  EXPECT_EQ(game.state(), QProcess::NotRunning);
}

// The platform a session asks Qt for, if any ("" for none).
class NoDisplay : public ::testing::TestWithParam<const char*> {};

TEST_P(NoDisplay, OneClearLineAndAFailureCodeWithoutACrash) {
  QProcess game;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":4242"));
  environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
  environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
  const QString platform = QString::fromUtf8(GetParam());
  if (!platform.isEmpty()) {
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    // A Wayland session names its server; none answers here.
    environment.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("kavrone-no-such-server"));
  }
  game.setProcessEnvironment(environment);
  game.start(QStringLiteral(KAVRONE_BINARY), {});
  ASSERT_TRUE(game.waitForFinished(10000));
  // Ended on its own, not by a signal (an abort leaves a core).
  EXPECT_EQ(game.exitStatus(), QProcess::NormalExit);
  EXPECT_NE(game.exitCode(), 0);
  const QString err = QString::fromUtf8(game.readAllStandardError()).trimmed();
  EXPECT_TRUE(err.contains(QLatin1String("display"))) << err.toStdString();
  EXPECT_FALSE(err.contains(QLatin1Char('\n'))) << err.toStdString();
}

std::string PlatformName(const ::testing::TestParamInfo<const char*>& platform) {
  const std::string name = platform.param;
  return name.empty() ? std::string("NoneAsked") : name;
}

INSTANTIATE_TEST_SUITE_P(Platforms, NoDisplay, ::testing::Values("", "wayland", "xcb", "offscreen"),
                         PlatformName);

// A Wayland session with an X display beside it: the game takes X, where
// its card can be see-through.
TEST(WaylandSession, TheGameTakesTheXDisplayAndItsShape) {
  QProcess game;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
  environment.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("kavrone-no-such-server"));
  environment.insert(QStringLiteral("ALSOFT_DRIVERS"), QStringLiteral("null"));
  game.setProcessEnvironment(environment);
  game.start(QStringLiteral(KAVRONE_BINARY), {});
  ASSERT_TRUE(game.waitForStarted());
  QString window;
  QElapsedTimer clock;
  clock.start();
  while (window.isEmpty() && clock.elapsed() < 15000 && game.state() == QProcess::Running) {
    window = Xdo({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                  QStringLiteral("--name"), QStringLiteral("Jane Kavrone")})
                 .section(QLatin1Char('\n'), 0, 0);
    QTest::qWait(100);
  }
  ASSERT_FALSE(window.isEmpty()) << QString::fromUtf8(game.readAllStandardError()).toStdString();
  // Shaped: the shape's extents lie inside the window, short of its corners.
  QProcess info;
  QString shape;
  while (clock.elapsed() < 15000) {
    info.start(QStringLiteral("xwininfo"),
               {QStringLiteral("-shape"), QStringLiteral("-id"), window});
    info.waitForFinished(10000);
    shape = QString::fromUtf8(info.readAllStandardOutput());
    if (shape.contains(QLatin1String("Window shape extents"))) break;
    QTest::qWait(100);
  }
  EXPECT_TRUE(shape.contains(QLatin1String("Window shape extents"))) << shape.toStdString();
  EXPECT_FALSE(shape.contains(QLatin1String("extents:  751x589+0+0"))) << shape.toStdString();
  game.kill();
  game.waitForFinished();
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
