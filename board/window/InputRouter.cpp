/*
 * Filters the whole application's events but acts on the widgets of one window: a release of any
 * button but the left goes to the picture under the pointer, the die's hint is shown with its own
 * duration, and the rest passes through.
 */
#include "InputRouter.h"

#include <QApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QToolTip>

namespace kavrone {

InputRouter::InputRouter(QWidget* window, PictureControl* die)
    : QObject(window), window_(window), die_(die) {
  qApp->installEventFilter(this);
}

InputRouter::~InputRouter() { qApp->removeEventFilter(this); }

QWidget* InputRouter::ControlAt(QPoint global) const {
  QWidget* widget = QApplication::widgetAt(global);
  return widget && widget->window() == window_ ? widget : nullptr;
}

bool InputRouter::eventFilter(QObject* watched, QEvent* event) {
  auto* widget = qobject_cast<QWidget*>(watched);
  if (!widget || widget->window() != window_) return false;
  if (event->type() == QEvent::MouseButtonRelease) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton) {
      auto* picture = dynamic_cast<PictureControl*>(ControlAt(mouse->globalPosition().toPoint()));
      if (picture && picture->OnRelease) picture->OnRelease();
      // Stopped here even with no picture under the pointer; passed on, it would also reach the
      // widget that took the press and run that one's OnRelease.
      return true;
    }
  } else if (event->type() == QEvent::ToolTip && widget == die_) {
    auto* help = static_cast<QHelpEvent*>(event);
    QToolTip::showText(help->globalPos(), die_->toolTip(), die_, QRect(), 2500);
    return true;
  }
  return false;
}

}  // namespace kavrone
