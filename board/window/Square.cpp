#include "Square.h"

#include <QPainter>

#include "Geometry.h"

namespace kavrone {

int SquareOwner(Code code) {
  const Position at(code);
  if (at.IsRing()) {
    for (int player = 1; player <= 4; ++player) {
      if (code == EntrySquare(player)) return player;
    }
    return 0;
  }
  return at.Owner();
}

Square::Square(QWidget* parent, Code code) : QWidget(parent), code_(code) {
  const int owner = SquareOwner(code);
  filled_ = owner != 0;
  if (filled_) {
    const Rgb c = PlayerColour(owner);
    colour_ = QColor(c.r, c.g, c.b);
  }
  const Place place = *SquareOf(code);
  setGeometry(place.x, place.y, kSquareWidth, kSquareHeight);
  setFocusPolicy(Qt::NoFocus);
}

void Square::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(Qt::black, 1));
  painter.setBrush(filled_ ? QBrush(colour_) : QBrush(Qt::NoBrush));
  painter.drawRoundedRect(QRectF(0.5, 0.5, width() - 1, height() - 1), 1, 1);
}

}  // namespace kavrone
