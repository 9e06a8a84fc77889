// Where the game's start-up goes: times and memory of the steps that build
// the window, each on its own, in one process.
//
//   step                         ms   RSS MiB  peak MiB

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFont>
#include <QPixmap>
#include <QResource>
#include <QStyleFactory>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "Picture.h"
#include "OpenAlSound.h"
#include "GameWindow.h"
#include "Look.h"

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

class Steps {
 public:
  Steps() {
    std::printf("%-44s %9s %9s %9s\n", "step", "ms", "RSS MiB", "peak MiB");
    clock_.start();
  }
  void Done(const char* step) {
    const double ms = static_cast<double>(clock_.nsecsElapsed()) / 1e6;
    std::printf("%-44s %9.1f %9.1f %9.1f\n", step, ms, StatusMiB("VmRSS"), StatusMiB("VmHWM"));
    clock_.restart();
  }

 private:
  QElapsedTimer clock_;
};

}  // namespace

int main(int argc, char* argv[]) {
  Steps steps;
  QApplication::setHighDpiScaleFactorRoundingPolicy(
      Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
  QApplication app(argc, argv);
  kavrone::ApplyGameLook();
  steps.Done("application");

  {
    const QResource music(QStringLiteral(":/sounds/music.wav"));
    std::printf("  music resource: %lld bytes stored, compressed: %s\n",
                static_cast<long long>(music.size()),
                music.compressionAlgorithm() == QResource::NoCompression ? "no" : "yes");
    QFile file(QStringLiteral(":/sounds/music.wav"));
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly)) bytes = file.readAll();
    std::printf("  music read: %lld bytes\n", static_cast<long long>(bytes.size()));
  }
  steps.Done("read the music resource once");

  { kavrone::OpenAlSound sound; }
  steps.Done("open the sound output, load the cues, close");

  {
    // Every built-in picture: parsing, then a render at its natural size.
    double parseMs = 0;
    double renderMs = 0;
    QElapsedTimer clock;
    for (const QString& name : QDir(QStringLiteral(":/pictures")).entryList()) {
      clock.start();
      auto picture = kavrone::Picture::Load(name);
      const double parse = static_cast<double>(clock.nsecsElapsed()) / 1e6;
      clock.restart();
      picture->Rendered(picture->NaturalSize(), 1.0);
      const double render = static_cast<double>(clock.nsecsElapsed()) / 1e6;
      parseMs += parse;
      renderMs += render;
      if (parse + render >= 1.0) {
        std::printf("  %-20s parse %5.1f ms, render %5.1f ms at %dx%d\n", qPrintable(name), parse,
                    render, picture->NaturalSize().width(), picture->NaturalSize().height());
      }
    }
    std::printf("  all pictures: parse %.1f ms, render %.1f ms\n", parseMs, renderMs);
  }
  steps.Done("parse and render every picture once");

  kavrone::OpenAlSound sound;
  auto window = std::make_unique<kavrone::GameWindow>(sound);
  window->Start();
  steps.Done("build the window and start the first game");
  const QPixmap first = window->grab();
  steps.Done("first render of the whole window");
  const QPixmap second = window->grab();
  steps.Done("second render of the whole window");
  window->UpdateShape();
  steps.Done("see-through shape (one more render)");
  return 0;
}
