// The real game over a sound server that took the connection and never
// answers: the window answers at once all the same, and quits at once.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTest>

#include "FakeSoundServer.h"

namespace {

QString Xdo(const QStringList& arguments) {
  QProcess xdo;
  xdo.start(QStringLiteral("xdotool"), arguments);
  xdo.waitForFinished(10000);
  return QString::fromUtf8(xdo.readAllStandardOutput()).trimmed();
}

// Where the game's window stands: "X=136", "Y=89" from xdotool's shell form.
QPoint WindowPlace(const QString& window) {
  QPoint place;
  const QString text =
      Xdo({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window});
  for (const QString& line : text.split(QLatin1Char('\n'))) {
    if (line.startsWith(QLatin1String("X="))) place.setX(line.mid(2).toInt());
    if (line.startsWith(QLatin1String("Y="))) place.setY(line.mid(2).toInt());
  }
  return place;
}

QImage Grab(QRect onScreen) {
  return QGuiApplication::primaryScreen()
      ->grabWindow(0, onScreen.x(), onScreen.y(), onScreen.width(), onScreen.height())
      .toImage()
      .convertToFormat(QImage::Format_RGB32);
}

void ClickAt(QPoint onScreen) {
  Xdo({QStringLiteral("mousemove"), QString::number(onScreen.x()), QString::number(onScreen.y()),
       QStringLiteral("click"), QStringLiteral("1")});
}

TEST(HungSoundServer, WindowAnswersAClickAtOnceAndQuitsAtOnce) {
  kavrone::testing::FakeSoundServer hung;
  Xdo({QStringLiteral("mousemove"), QStringLiteral("0"), QStringLiteral("0")});
  QProcess game;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("ALSOFT_DRIVERS"), QStringLiteral("pulse"));
  environment.insert(QStringLiteral("PULSE_SERVER"), QString::fromStdString(hung.Address()));
  environment.insert(QStringLiteral("ALSOFT_CONF"), QStringLiteral("/dev/null"));
  game.setProcessEnvironment(environment);
  game.start(QStringLiteral(KAVRONE_BINARY), {});
  ASSERT_TRUE(game.waitForStarted());

  QString window;
  QElapsedTimer clock;
  clock.start();
  while (window.isEmpty() && clock.elapsed() < 15000) {
    window = Xdo({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                  QStringLiteral("--name"), QStringLiteral("Jane Kavrone")})
                 .section(QLatin1Char('\n'), 0, 0);
    if (window.isEmpty()) QTest::qWait(100);
  }
  ASSERT_FALSE(window.isEmpty()) << "the game's window did not appear";
  const QPoint place = WindowPlace(window);
  // Painted, and the sound output waiting on the server.
  while (clock.elapsed() < 15000) {
    const QRgb card = Grab(QRect(place + QPoint(150, 100), QSize(1, 1))).pixel(0, 0);
    if (qBlue(card) > 150 && qRed(card) < 80 && hung.Connections() > 0) break;
    QTest::qWait(50);
  }
  ASSERT_GT(hung.Connections(), 0) << "the game never asked the sound server";
  // Past the music's start, 300 ms after the window was built: the moment
  // a waiting window would freeze.
  QTest::qWait(700);

  // The French flag: the New game button takes its French label.
  const QRect newGameLabel(place + QPoint(560, 292), QSize(104, 22));
  const QImage czech = Grab(newGameLabel);
  ClickAt(place + QPoint(688 + 14, 408 + 10));
  clock.restart();
  while (Grab(newGameLabel) == czech && clock.elapsed() < 40000) QTest::qWait(5);
  const qint64 answered = clock.elapsed();
  RecordProperty("answered_ms", static_cast<int>(answered));
  EXPECT_NE(Grab(newGameLabel), czech) << "the window never answered";
  // A window waiting on the server would not answer while it hangs; a busy
  // machine answers in well under two seconds.
  EXPECT_LT(answered, 2000) << "the window answered after " << answered << " ms";

  ClickAt(place + QPoint(608 + 12, 40 + 12));
  clock.restart();
  game.waitForFinished(40000);
  const qint64 quit = clock.elapsed();
  RecordProperty("quit_ms", static_cast<int>(quit));
  EXPECT_EQ(game.state(), QProcess::NotRunning);
  EXPECT_EQ(game.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(game.exitCode(), 0);
  EXPECT_LT(quit, 3000) << "quitting took " << quit << " ms";
  if (game.state() != QProcess::NotRunning) {
    game.kill();
    game.waitForFinished();
  }
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
