#include "FixedPlace.h"

#include <xcb/xcb.h>

#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace kavrone {
namespace {

// The Motif window manager hints, the ones every X window manager reads for
// what the user may do to a window.
constexpr std::uint32_t kHintFunctions = 1U << 0;
constexpr std::uint32_t kHintDecorations = 1U << 1;
constexpr std::uint32_t kFunctionMinimise = 1U << 3;
constexpr std::uint32_t kFunctionClose = 1U << 5;

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(
      connection, 0, static_cast<std::uint16_t>(std::char_traits<char>::length(name)), name);
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
  const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  std::free(reply);
  return atom;
}

}  // namespace

FixedPlace::FixedPlace(QWidget* window) : QObject(window), window_(window) {
  window->installEventFilter(this);
}

void FixedPlace::TellWindowManager() {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11 || !x11->connection()) return;
  xcb_connection_t* connection = x11->connection();
  const xcb_atom_t hints = Atom(connection, "_MOTIF_WM_HINTS");
  if (hints == XCB_ATOM_NONE) return;
  // No frame, and only minimise and close: no move, no resize.
  const std::array<std::uint32_t, 5> motif = {kHintFunctions | kHintDecorations,
                                              kFunctionMinimise | kFunctionClose, 0, 0, 0};
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE,
                      static_cast<xcb_window_t>(window_->winId()), hints, hints, 32,
                      static_cast<std::uint32_t>(motif.size()), motif.data());
  xcb_flush(connection);
}

bool FixedPlace::eventFilter(QObject* watched, QEvent* event) {
  if (watched != window_) return false;
  switch (event->type()) {
    case QEvent::Show:
      // Told before the window is first mapped, and again after any new
      // native window.
      TellWindowManager();
      if (!place_) place_ = window_->pos();
      break;
    case QEvent::Move:
      if (place_ && window_->isVisible() && window_->pos() != *place_) {
        // Put back once the move has been taken in.
        QTimer::singleShot(0, window_, [this] {
          if (window_->pos() != *place_) window_->move(*place_);
        });
      }
      break;
    default:
      break;
  }
  return false;
}

}  // namespace kavrone
