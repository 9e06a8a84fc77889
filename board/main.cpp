#include <xcb/xcb.h>

#include <QApplication>
#include <QScreen>
#include <cstdio>
#include <cstdlib>

#include "Languages.h"
#include "Look.h"
#include "GameWindow.h"
#include "OpenAlSound.h"

namespace {

// The game is an X11 window: without a display there is nothing to show.
bool DisplayReachable() {
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  const bool ok = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  return ok;
}

}  // namespace

int main(int argc, char* argv[]) {
  const bool x11 = qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
  if (x11) {
    if (!DisplayReachable()) {
      std::fprintf(stderr, "kavrone: no display: the game needs a graphical X11 desktop\n");
      return 1;
    }
    // The see-through card and the window's place need X11, also under Wayland.
    qputenv("QT_QPA_PLATFORM", "xcb");
  }
  // The board is laid out in pixels of a 96 dpi screen.
  QApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
  int status = 0;
  bool soundStillOpening = false;
  {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kavrone"));
    kavrone::ApplyGameLook();

    kavrone::OpenAlSound sound;
    kavrone::GameWindow window(sound);
    window.move(kavrone::GameWindow::CentredPlace(QGuiApplication::primaryScreen()->virtualSize()));
    window.Start();
    window.show();
    window.activateWindow();
    status = app.exec();
    soundStillOpening = sound.StillOpening();
  }
  // A sound server that never answered keeps a thread inside the sound
  // libraries; their teardown at exit must not run under it. The game has
  // nothing left to save.
  if (soundStillOpening) {
    std::fflush(nullptr);
    std::_Exit(status);
  }
  return status;
}
