#include <xcb/xcb.h>

#include <QApplication>
#include <QScreen>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "GameWindow.h"
#include "Languages.h"
#include "Look.h"
#include "LateSound.h"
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
  // The see-through card and its centred place need X11: the game takes the
  // X display whenever one answers, also in a session that asks Qt for
  // Wayland or another platform. Without one it says so and ends, whatever
  // platform the session names.
  if (!DisplayReachable()) {
    std::fprintf(stderr, "kavrone: no display: the game needs a graphical X11 desktop\n");
    return 1;
  }
  qputenv("QT_QPA_PLATFORM", "xcb");
  // The board is laid out in pixels of a 96 dpi screen.
  QApplication::setHighDpiScaleFactorRoundingPolicy(
      Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("kavrone"));
  kavrone::ApplyGameLook();

  // The sound output opens once the window is on the screen.
  kavrone::LateSound sound([] { return std::make_unique<kavrone::OpenAlSound>(); });
  kavrone::GameWindow window(sound);
  window.move(kavrone::GameWindow::CentredPlace(QGuiApplication::primaryScreen()->virtualSize()));
  window.Start();
  sound.OpenAfterFirstPaint(window);
  window.show();
  window.activateWindow();
  return app.exec();
}
