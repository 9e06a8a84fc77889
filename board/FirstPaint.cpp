/*
 * Catches the widget's first paint event, takes itself off as event filter and queues the callback
 * on a zero timer, which is dropped if the widget dies first.
 */
#include "FirstPaint.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <utility>

namespace kavrone {

FirstPaint::FirstPaint(QWidget& widget, std::function<void()> then, QObject* parent)
    : QObject(parent), then_(std::move(then)) {
  widget.installEventFilter(this);
}

bool FirstPaint::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Paint && then_) {
    watched->removeEventFilter(this);
    // Once the paint has reached the screen.
    QTimer::singleShot(0, watched, std::exchange(then_, nullptr));
  }
  return false;
}

}  // namespace kavrone
