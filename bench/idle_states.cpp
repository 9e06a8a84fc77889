// idle_states [X_SERVER_PID]
//
// What the game costs while nobody touches it, state by state, in the real
// window with its sound output and music: a person's turn; four computer
// seats playing, their waits apart from their rolls of the die; all four
// seats Nobody, the turn passing from seat to seat, with the window's
// painting and without it, which tells what the turn marker's repaints
// cost; the game-over message open; and the game over, the message closed.
// Every figure is the run time the scheduler counted for every thread of
// the process (and of the X server, when its process id is given), as a
// share of one core over the wall time of the state. One line a state:
//
//   state person cpu_percent 0.31 x_percent 0.00 seconds 10.0
//
// and for the empty seats also passes and paints a second, and the run
// time of one pass.

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "EndProcess.h"
#include "GameStyle.h"
#include "GameWindow.h"
#include "OpenAlSound.h"

namespace {

using kavrone::TimedStep;

// Nanoseconds the scheduler has let every thread of a process run.
long long RunTime(const std::string& process) {
  long long sum = 0;
  std::error_code failed;
  for (const auto& task :
       std::filesystem::directory_iterator("/proc/" + process + "/task", failed)) {
    std::ifstream stat(task.path() / "schedstat");
    long long ran = 0;
    if (stat >> ran) sum += ran;
  }
  return sum;
}

void RunEventLoopFor(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
  loop.exec();
}

// The run times of the game and of the X server from one moment on.
class Span {
 public:
  explicit Span(std::string xServer) : xServer_(std::move(xServer)) { Restart(); }
  void Restart() {
    wall_.start();
    game_ = RunTime("self");
    x_ = xServer_.empty() ? 0 : RunTime(xServer_);
  }
  double Seconds() const { return static_cast<double>(wall_.nsecsElapsed()) / 1e9; }
  long long GameNs() const { return RunTime("self") - game_; }
  long long XNs() const { return xServer_.empty() ? 0 : RunTime(xServer_) - x_; }
  void Report(const char* state) const {
    const double ns = static_cast<double>(wall_.nsecsElapsed());
    std::printf("state %s cpu_percent %.2f x_percent %.2f seconds %.1f\n", state,
                100.0 * static_cast<double>(GameNs()) / ns, 100.0 * static_cast<double>(XNs()) / ns,
                ns / 1e9);
    std::fflush(stdout);
  }

 private:
  std::string xServer_;
  QElapsedTimer wall_;
  long long game_ = 0;
  long long x_ = 0;
};

// Tells when the game-over message opens.
class GameOverWatch : public kavrone::TableEvents {
 public:
  std::function<void()> opened;  // once
  bool seen = false;
  void GameOverShown(QWidget& /*message*/) override {
    if (seen) return;
    seen = true;
    if (opened) opened();
  }
};

void SetSeats(kavrone::GameWindow& window, Qt::CheckState first, Qt::CheckState others) {
  for (std::size_t player = 1; player <= 4; ++player)
    window.Controls().seatBoxes[player]->setCheckState(player == 1 ? first : others);
  window.Controls().newGameButton->click();
}

constexpr int kSettleMs = 1000;
constexpr int kMeasureMs = 10000;

int Measure(int argc, char* argv[]) {
  const std::string xServer = argc > 1 ? argv[1] : "";
  QApplication::setHighDpiScaleFactorRoundingPolicy(
      Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
  QApplication app(argc, argv);
  kavrone::ApplyGameLook();
  kavrone::OpenAlSound sound;
  kavrone::GameWindow window(sound);
  window.move(kavrone::GameWindow::CentredPlace(QGuiApplication::primaryScreen()->virtualSize()));
  window.Start();
  window.show();
  sound.WaitUntilLoaded(std::chrono::seconds(10));
  // The music starts 300 ms after the window is built.
  RunEventLoopFor(kSettleMs);
  Span span(xServer);

  // A person's turn: the game waits for a press on the die.
  span.Restart();
  RunEventLoopFor(kMeasureMs);
  span.Report("person");

  // Four computer seats: the waits before each press and each move, and
  // the die rolling between a computer's press and its release.
  SetSeats(window, Qt::PartiallyChecked, Qt::PartiallyChecked);
  RunEventLoopFor(kSettleMs);
  kavrone::WindowTable& table = window.GetTable();
  long long rollNs = 0;
  long long rollXNs = 0;
  double rollSeconds = 0;
  long long pressedAt = -1;
  long long pressedXAt = 0;
  double pressedSeconds = 0;
  span.Restart();
  // A roll under way already is a roll from the first moment on: the first
  // seat's press comes 750 ms into the settling second.
  if (table.IsArmed(TimedStep::ComputerReleasesDie)) pressedAt = 0;
  QObject::connect(table.TimerOf(TimedStep::ComputerPressesDie), &QTimer::timeout, &app, [&] {
    pressedAt = span.GameNs();
    pressedXAt = span.XNs();
    pressedSeconds = span.Seconds();
  });
  QObject::connect(table.TimerOf(TimedStep::ComputerReleasesDie), &QTimer::timeout, &app, [&] {
    if (pressedAt < 0) return;
    rollNs += span.GameNs() - pressedAt;
    rollXNs += span.XNs() - pressedXAt;
    rollSeconds += span.Seconds() - pressedSeconds;
    pressedAt = -1;
  });
  RunEventLoopFor(2 * kMeasureMs);
  if (pressedAt >= 0) {  // a roll under way is left out
    rollNs += span.GameNs() - pressedAt;
    rollXNs += span.XNs() - pressedXAt;
    rollSeconds += span.Seconds() - pressedSeconds;
  }
  const double all = span.Seconds();
  const double waits = all - rollSeconds;
  std::printf("state computers cpu_percent %.2f x_percent %.2f seconds %.1f\n",
              100.0 * static_cast<double>(span.GameNs()) / (all * 1e9),
              100.0 * static_cast<double>(span.XNs()) / (all * 1e9), all);
  std::printf("state computer_waits cpu_percent %.2f x_percent %.2f seconds %.1f\n",
              100.0 * static_cast<double>(span.GameNs() - rollNs) / (waits * 1e9),
              100.0 * static_cast<double>(span.XNs() - rollXNs) / (waits * 1e9), waits);
  std::printf("state computer_rolls cpu_percent %.2f x_percent %.2f seconds %.1f\n",
              100.0 * static_cast<double>(rollNs) / (rollSeconds * 1e9),
              100.0 * static_cast<double>(rollXNs) / (rollSeconds * 1e9), rollSeconds);
  std::fflush(stdout);
  QObject::disconnect(table.TimerOf(TimedStep::ComputerPressesDie), nullptr, &app, nullptr);
  QObject::disconnect(table.TimerOf(TimedStep::ComputerReleasesDie), nullptr, &app, nullptr);

  // All four seats Nobody: the turn passes on from empty seat to empty seat,
  // and the turn marker moves each time. A computer's steps already under
  // way run on for the empty seats, throwing for them, until a pass lands
  // at the end of a roll; the table is at rest when they have run out.
  long passes = 0;
  QObject::connect(table.TimerOf(TimedStep::PassEmptySeat), &QTimer::timeout, &app,
                   [&passes] { ++passes; });
  SetSeats(window, Qt::Unchecked, Qt::Unchecked);
  QElapsedTimer restLimit;
  restLimit.start();
  while (table.PlayUnderWay() && restLimit.elapsed() < 120000) RunEventLoopFor(100);
  if (table.PlayUnderWay()) {
    std::fprintf(stderr, "idle_states: the computer's steps went on for the empty seats\n");
    return 1;
  }
  RunEventLoopFor(kSettleMs);
  for (const bool painted : {true, false}) {
    window.setUpdatesEnabled(painted);
    passes = 0;
    span.Restart();
    RunEventLoopFor(kMeasureMs);
    const double seconds = span.Seconds();
    span.Report(painted ? "nobody" : "nobody_unpainted");
    std::printf(
        "  %s passes_per_second %.1f us_per_pass %.0f\n", painted ? "nobody" : "nobody_unpainted",
        static_cast<double>(passes) / seconds,
        passes ? static_cast<double>(span.GameNs()) / 1e3 / static_cast<double>(passes) : 0.0);
  }
  window.setUpdatesEnabled(true);
  QObject::disconnect(table.TimerOf(TimedStep::PassEmptySeat), nullptr, &app, nullptr);

  // The game's end: one computer seat plays a quick game alone; when the
  // message opens the game takes its own pace again, so that the winner's
  // and the closing tune come when they would. The message stays open for
  // a while, then the game stands over.
  GameOverWatch watch;
  window.Events().Add(watch);
  watch.opened = [&] {
    table.SetPace(1.0);
    QTimer::singleShot(kSettleMs, &app, [&] { span.Restart(); });
    QTimer::singleShot(kSettleMs + kMeasureMs, &app, [&] {
      span.Report("game_over_message");
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->accept();
    });
  };
  table.SetPace(0.01);
  SetSeats(window, Qt::PartiallyChecked, Qt::Unchecked);
  QElapsedTimer limit;
  limit.start();
  while (!watch.seen && limit.elapsed() < 600000) RunEventLoopFor(100);
  if (!watch.seen) {
    std::fprintf(stderr, "idle_states: the game did not end\n");
    return 1;
  }
  // Back from the message: the game is over.
  RunEventLoopFor(kSettleMs);
  span.Restart();
  RunEventLoopFor(kMeasureMs);
  span.Report("game_over");
  window.Events().Remove(watch);
  return 0;
}

}  // namespace

int main(int argc, char* argv[]) { kavrone::EndProcess(Measure(argc, argv)); }
