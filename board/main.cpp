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

// The X screen the game opens on, as far as the game needs to know it.
struct XScreen {
  bool reachable = false;
  int depth = 0;            // bits a pixel of its own windows
  bool trueColour = false;  // colours straight from the pixel, no palette
};

// The game is an X11 window: without a display there is nothing to show.
XScreen AskTheDisplay() {
  XScreen seen;
  int number = 0;
  xcb_connection_t* connection = xcb_connect(nullptr, &number);
  seen.reachable = xcb_connection_has_error(connection) == 0;
  if (seen.reachable) {
    auto roots = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (; roots.rem && number > 0; --number) xcb_screen_next(&roots);
    if (const xcb_screen_t* screen = roots.rem ? roots.data : nullptr) {
      seen.depth = screen->root_depth;
      for (auto depths = xcb_screen_allowed_depths_iterator(screen); depths.rem;
           xcb_depth_next(&depths)) {
        for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem;
             xcb_visualtype_next(&visuals)) {
          if (visuals.data->visual_id != screen->root_visual) continue;
          seen.trueColour = visuals.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR ||
                            visuals.data->_class == XCB_VISUAL_CLASS_DIRECT_COLOR;
        }
      }
    }
  }
  xcb_disconnect(connection);
  return seen;
}

}  // namespace

int main(int argc, char* argv[]) {
  // The see-through card and its centred place need X11: the game takes the
  // X display whenever one answers, also in a session that asks Qt for
  // Wayland or another platform. Without one it says so and ends, whatever
  // platform the session names.
  const XScreen screen = AskTheDisplay();
  if (!screen.reachable) {
    std::fprintf(stderr, "kavrone: no display: the game needs a graphical X11 desktop\n");
    return 1;
  }
  // The card's pictures need thousands of colours; the toolkit draws nothing
  // at all on a screen of a palette of 256.
  if (screen.depth < 15 || !screen.trueColour) {
    std::fprintf(stderr,
                 "kavrone: too few colours: the screen has %d bits a pixel, the game needs 15 or "
                 "more (thousands of colours)\n",
                 screen.depth);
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
