/*
 * Draws one square of the board, with both place and colour taken from its code: a seat's square
 * is filled in that seat's colour, and owner 0 leaves the outline alone. The finished images stand
 * in one list shared by all squares, so squares that look alike paint from the same image.
 */
#include "Square.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <vector>

#include "Geometry.h"

namespace kavrone {

int SquareOwner(Code code) {
  const Position at(code);
  if (at.IsRing()) {
    // Entry squares lie on the ring yet wear a seat's colour, so they are looked for before the
    // ring answers 0.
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
  // The code must be one that SquareOf has a place for: the result is used without a test.
  const Place place = *SquareOf(code);
  setGeometry(place.x, place.y, kSquareWidth, kSquareHeight);
  setFocusPolicy(Qt::NoFocus);
}

void Square::paintEvent(QPaintEvent*) {
  // Drawn once for each colour, size and pixel density: a square is drawn
  // again whenever something passes over it, such as the turn marker, and
  // the board has only a handful of kinds.
  struct Drawn {
    QRgb colour;
    QSize size;
    qreal ratio;
    QImage image;
  };
  static std::vector<Drawn> drawn;
  const qreal ratio = devicePixelRatioF();
  // 0 stands for unfilled and cannot clash with a seat's colour, whose alpha is 255.
  const QRgb colour = filled_ ? colour_.rgba() : 0u;
  auto found = std::find_if(drawn.begin(), drawn.end(), [&](const Drawn& d) {
    return d.colour == colour && d.size == size() && d.ratio == ratio;
  });
  if (found == drawn.end()) {
    QImage image((QSizeF(size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(filled_ ? QBrush(colour_) : QBrush(Qt::NoBrush));
    // Inset by a half, the outline of width 1 lies wholly inside the image: its left side covers 0
    // to 1.
    painter.drawRoundedRect(QRectF(0.5, 0.5, width() - 1, height() - 1), 1, 1);
    painter.end();
    found = drawn.insert(drawn.end(), Drawn{colour, size(), ratio, std::move(image)});
  }
  QPainter painter(this);
  painter.drawImage(QPoint(0, 0), found->image);
}

}  // namespace kavrone
