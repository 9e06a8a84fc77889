#include "VolumeSlider.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionSlider>
#include <QWheelEvent>
#include <cstdlib>

namespace kavrone {

namespace {

// The keys a focused slider answers.
bool IsSliderKey(int key) {
  switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
      return true;
    default:
      return false;
  }
}

}  // namespace

VolumeSlider::VolumeSlider(QWidget* parent, const QString& name, QRect geometry, int position)
    : QSlider(Qt::Vertical, parent) {
  setObjectName(name);
  setGeometry(geometry);
  setRange(0, 200);
  setSingleStep(1);
  setPageStep(0);
  setTickPosition(QSlider::NoTicks);
  // The minimum at the top; Up moves the thumb up.
  setInvertedAppearance(true);
  setInvertedControls(true);
  setValue(position);
  connect(this, &QSlider::valueChanged, this, [this] { Changed(); });
}

void VolumeSlider::Changed() {
  if (OnChange) OnChange();
}

QRect VolumeSlider::Thumb() const {
  QStyleOptionSlider option;
  initStyleOption(&option);
  return style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
}

void VolumeSlider::keyPressEvent(QKeyEvent* event) {
  if (!IsSliderKey(event->key())) {
    QSlider::keyPressEvent(event);
    return;
  }
  // Across a vertical track, Right goes the way of Down and Left of Up.
  int key = event->key();
  if (key == Qt::Key_Right) key = Qt::Key_Down;
  if (key == Qt::Key_Left) key = Qt::Key_Up;
  QKeyEvent step(event->type(), key, event->modifiers(), event->text(), event->isAutoRepeat(),
                 static_cast<quint16>(event->count()));
  const int before = value();
  QSlider::keyPressEvent(&step);
  event->setAccepted(step.isAccepted());
  // A move tells of itself; a press that moves nothing is told all the same.
  if (step.isAccepted() && value() == before) Changed();
}

void VolumeSlider::keyReleaseEvent(QKeyEvent* event) {
  QSlider::keyReleaseEvent(event);
  if (IsSliderKey(event->key()) && !event->isAutoRepeat()) Changed();
}

void VolumeSlider::mousePressEvent(QMouseEvent* event) {
  const int before = value();
  QSlider::mousePressEvent(event);
  if (!event->isAccepted()) return;
  held_ = true;
  // Beside the thumb: the track takes the click and the thumb stays.
  if (!isSliderDown() && value() == before) Changed();
}

void VolumeSlider::mouseReleaseEvent(QMouseEvent* event) {
  QSlider::mouseReleaseEvent(event);
  if (held_ && event->buttons() == Qt::NoButton) {
    held_ = false;
    Changed();
  }
}

// Qt's own wheel steps are held to the page step, which is nothing here (the
// page keys move nothing): the slider counts the wheel's notches itself.
void VolumeSlider::wheelEvent(QWheelEvent* event) {
  event->accept();
  const QPoint turn = event->angleDelta();
  int delta = std::abs(turn.y()) >= std::abs(turn.x()) ? turn.y() : -turn.x();
  if (event->inverted()) delta = -delta;
  // A turn back drops what was gathered the other way.
  if ((delta > 0 && wheelTurn_ < 0) || (delta < 0 && wheelTurn_ > 0)) wheelTurn_ = 0;
  wheelTurn_ += delta;
  const int notches = wheelTurn_ / QWheelEvent::DefaultDeltasPerStep;
  if (notches == 0) return;
  wheelTurn_ -= notches * QWheelEvent::DefaultDeltasPerStep;
  const int before = value();
  // Rolled away from the player, the thumb goes up: louder.
  setValue(value() - notches * kWheelStep);
  if (value() == before) Changed();
}

}  // namespace kavrone
