#include <malloc.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QScreen>
#include <chrono>
#include <cstdio>
#include <memory>

#include "EndProcess.h"
#include "GameStyle.h"
#include "GameWindow.h"
#include "Languages.h"
#include "LateSound.h"
#include "OpenAlSound.h"
#include "Picture.h"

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
  int status = 0;
  {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kavrone"));
    kavrone::ApplyGameLook();

    // Once the window's first picture is on the screen: the task-bar icon,
    // then the built-in data the window read is let go of, then the sound
    // output opens.
    kavrone::LateSound sound([] { return std::make_unique<kavrone::OpenAlSound>(); });
    kavrone::GameWindow window(sound);
    window.move(kavrone::GameWindow::CentredPlace(QGuiApplication::primaryScreen()->virtualSize()));
    window.Start();
    sound.OpenAfterFirstPaint(window, [&window] {
      window.ShowTaskBarIcon();
      kavrone::ReleaseBuiltInData();
      // Building the window and its first paint leave free memory behind in
      // the allocator; it goes back to the system now.
      malloc_trim(0);
    });
    window.show();
    window.activateWindow();
    status = app.exec();
  }
  // The window is gone; a sound output still opening has a tenth of a
  // second to end. A sound server that never answers keeps its thread
  // inside the sound libraries, and the game, with nothing left to save,
  // ends without their teardown.
  kavrone::EndProcess(status, std::chrono::milliseconds(100));
}
