#include "PictureControl.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace kavrone {

QRect DrawnRect(QSize natural, QSize control, DrawMode mode, bool centred) {
  int width = natural.width();
  int height = natural.height();
  const int cw = control.width();
  const int ch = control.height();
  if (mode == DrawMode::Stretch) {
    width = cw;
    height = ch;
  } else if (mode == DrawMode::Proportional && height > 0 && (width > cw || height > ch)) {
    const double aspect = static_cast<double>(width) / height;
    if (width > height) {
      width = cw;
      height = static_cast<int>(std::floor(cw / aspect));
      if (height > ch) {
        height = ch;
        width = static_cast<int>(std::floor(ch * aspect));
      }
    } else {
      height = ch;
      width = static_cast<int>(std::floor(ch * aspect));
      if (width > cw) {
        width = cw;
        height = static_cast<int>(std::floor(cw / aspect));
      }
    }
  }
  int x = 0;
  int y = 0;
  if (centred) {
    // Half the spare room, rounded down.
    x = static_cast<int>(std::floor((cw - width) / 2.0));
    y = static_cast<int>(std::floor((ch - height) / 2.0));
  }
  return QRect(x, y, width, height);
}

PictureControl::PictureControl(QWidget* parent, const QString& name, QRect geometry, DrawMode mode,
                               bool centred)
    : QWidget(parent), mode_(mode), centred_(centred) {
  setObjectName(name);
  setGeometry(geometry);
  setFocusPolicy(Qt::NoFocus);
}

void PictureControl::SetPicture(std::shared_ptr<Picture> picture) {
  // The picture it shows already: nothing to draw again (the die is given
  // its blank face at every turn, also when it shows it).
  if (picture == picture_) return;
  picture_ = std::move(picture);
  update();
}

QRect PictureControl::Drawn() const {
  if (!picture_) return {};
  return DrawnRect(picture_->NaturalSize(), size(), mode_, centred_);
}

void PictureControl::paintEvent(QPaintEvent* event) {
  if (!picture_) return;
  const QRect target = Drawn();
  QPainter painter(this);
  const QImage& image = picture_->Rendered(target.size(), devicePixelRatioF());
  // Whatever falls outside the control is cut off by the widget's own clip.
  // Drawn into one plain rectangle of what needs drawing at a time: the
  // toolkit hands a picture of many lines under a clip of many rectangles
  // to threads of its own, which costs more than drawing it here (the card
  // behind the turn marker, at every turn).
  for (const QRect& part : event->region()) {
    painter.setClipRect(part);
    painter.drawImage(target.topLeft(), image);
  }
}

void PictureControl::mousePressEvent(QMouseEvent* event) {
  event->accept();
  if (OnPress) OnPress();
}

// A quick second press arrives as a double click: it is a press all the same.
void PictureControl::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void PictureControl::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  if (OnRelease) OnRelease();
}

}  // namespace kavrone
