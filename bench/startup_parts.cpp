// Where the game's start-up goes: the steps of main, in main's order, up to
// the first paint of the window, each with its wall time, the time the main
// thread spent on the processor, the fresh pages it touched (minor faults)
// and the memory after it. Then, for reference, the cost of every built-in
// picture drawn on its own.
//
//   step                       wall ms  cpu ms  faults  RSS MiB  peak MiB
//
// The processor time and the page faults barely change with the load of the
// machine, unlike the wall time.

#include <sys/resource.h>
#include <time.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QScreen>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "EndProcess.h"
#include "GameStyle.h"
#include "GameWindow.h"
#include "LateSound.h"
#include "OpenAlSound.h"
#include "Picture.h"

namespace {

// A field of /proc/self/status in MiB.
double StatusMiB(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field + ":", 0) == 0) return std::stod(line.substr(field.size() + 1)) / 1024.0;
  }
  return 0;
}

double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double ProcessCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

long ThreadFaults() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return usage.ru_minflt + usage.ru_majflt;
}

class Steps {
 public:
  Steps() {
    std::printf("%-40s %8s %8s %8s %8s %9s\n", "step", "wall ms", "cpu ms", "faults", "RSS MiB",
                "peak MiB");
    clock_.start();
    Mark();
  }
  void Done(const char* step) {
    const double wall = static_cast<double>(clock_.nsecsElapsed()) / 1e6;
    const double cpu = ThreadCpuMs() - cpu_;
    const long faults = ThreadFaults() - faults_;
    std::printf("%-40s %8.1f %8.1f %8ld %8.1f %9.1f\n", step, wall, cpu, faults, StatusMiB("VmRSS"),
                StatusMiB("VmHWM"));
    clock_.restart();
    Mark();
  }

 private:
  void Mark() {
    cpu_ = ThreadCpuMs();
    faults_ = ThreadFaults();
  }
  QElapsedTimer clock_;
  double cpu_ = 0;
  long faults_ = 0;
};

// Notes the first paint of a window.
class PaintWatch : public QObject {
 public:
  bool painted = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) painted = true;
    return QObject::eventFilter(watched, event);
  }
};

// The measure itself, over the window and its sound output.
int Measure(int argc, char* argv[]) {
  QElapsedTimer sinceStart;
  sinceStart.start();
  Steps steps;
  QApplication::setHighDpiScaleFactorRoundingPolicy(
      Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
  QApplication app(argc, argv);
  steps.Done("application");
  kavrone::ApplyGameLook();
  steps.Done("game look (style, font)");

  kavrone::LateSound sound([] { return std::make_unique<kavrone::OpenAlSound>(); });
  steps.Done("sound (opened after the first paint)");
  auto window = std::make_unique<kavrone::GameWindow>(sound);
  steps.Done("build the window");
  window->move(kavrone::GameWindow::CentredPlace(QGuiApplication::primaryScreen()->virtualSize()));
  window->Start();
  sound.OpenAfterFirstPaint(*window);
  steps.Done("first game, Czech, shape");
  PaintWatch watch;
  window->installEventFilter(&watch);
  window->show();
  window->activateWindow();
  steps.Done("show");
  while (!watch.painted) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
  QCoreApplication::processEvents();
  steps.Done("first paint");
  std::printf("%-40s %8.1f %8.1f  (all threads)\n", "from the start of main",
              static_cast<double>(sinceStart.nsecsElapsed()) / 1e6, ProcessCpuMs());

  window->UpdateShape();
  steps.Done("see-through shape again (warm)");

  std::printf("\nevery built-in picture drawn on its own at its natural size:\n");
  double parseMs = 0;
  double renderMs = 0;
  QElapsedTimer clock;
  for (const QString& name : QDir(QStringLiteral(":/pictures")).entryList(QDir::Files)) {
    clock.start();
    auto picture = kavrone::Picture::Load(name);
    const QSize size = picture->NaturalSize();
    const double parse = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    clock.restart();
    picture->Rendered(size, 1.0);
    const double render = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    parseMs += parse;
    renderMs += render;
    std::printf("  %-20s parse %5.1f ms, render %5.1f ms at %dx%d\n", qPrintable(name), parse,
                render, size.width(), size.height());
  }
  std::printf("  all pictures: parse %.1f ms, render %.1f ms\n", parseMs, renderMs);
  return 0;
}

}  // namespace

int main(int argc, char* argv[]) { kavrone::EndProcess(Measure(argc, argv)); }
