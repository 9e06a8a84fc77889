// How fast the die rolls in the real window: builds the game's window, holds
// the die down for two seconds and counts the roll timer's ticks and the
// faces the die actually painted, then lets go.

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QFont>
#include <QStyleFactory>
#include <QTimer>
#include <cstdio>

#include "EndProcess.h"
#include "GameStyle.h"
#include "GameWindow.h"
#include "OpenAlSound.h"

namespace {

// Counts the paints of one control.
class PaintCounter : public QObject {
 public:
  long paints = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return QObject::eventFilter(watched, event);
  }
};

void RunEventLoopFor(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
  loop.exec();
}

// The measure itself, over the window and its sound output.
int Measure(int argc, char* argv[]) {
  QApplication::setHighDpiScaleFactorRoundingPolicy(
      Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
  QApplication app(argc, argv);
  kavrone::ApplyGameLook();

  constexpr int kHoldMs = 2000;
  kavrone::OpenAlSound sound;
  kavrone::GameWindow window(sound);
  window.Start();
  window.show();
  // Let the window open and settle (the music starts meanwhile).
  RunEventLoopFor(500);

  if (!window.GetGame().MayThrow()) {
    std::fprintf(stderr, "die_rate: the die cannot be thrown at start\n");
    return 1;
  }
  long ticks = 0;
  QObject::connect(window.GetTable().TimerOf(kavrone::TimedStep::RollDie), &QTimer::timeout,
                   [&ticks] { ++ticks; });
  PaintCounter painted;
  window.Controls().die->installEventFilter(&painted);

  QElapsedTimer clock;
  clock.start();
  window.Controls().die->OnPress();
  RunEventLoopFor(kHoldMs);
  const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
  window.Controls().die->OnRelease();

  std::printf("held %.3f s\n", seconds);
  std::printf("timer ticks: %ld (%.1f/s)\n", ticks, static_cast<double>(ticks) / seconds);
  std::printf("faces painted: %ld (%.1f/s)\n", painted.paints,
              static_cast<double>(painted.paints) / seconds);
  std::printf("faces_per_second %.1f\n", static_cast<double>(ticks) / seconds);
  std::printf("paints_per_second %.1f\n", static_cast<double>(painted.paints) / seconds);
  return 0;
}

}  // namespace

int main(int argc, char* argv[]) { kavrone::EndProcess(Measure(argc, argv)); }
