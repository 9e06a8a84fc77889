#include "Widgets.h"

#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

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

GlyphButton::GlyphButton(QWidget* parent, const QString& name, QRect geometry, bool glyphLeft)
    : QPushButton(parent), glyphLeft_(glyphLeft) {
  setObjectName(name);
  setGeometry(geometry);
}

void GlyphButton::SetGlyph(std::shared_ptr<Picture> glyph) {
  glyph_ = std::move(glyph);
  update();
}

void GlyphButton::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  option.text.clear();
  option.icon = QIcon();
  painter.drawControl(QStyle::CE_PushButtonBevel, option);
  if (!glyph_) return;
  const QSize natural = glyph_->NaturalSize();
  const int x = glyphLeft_ ? 0 : (width() - natural.width()) / 2;
  const int y = (height() - natural.height()) / 2;
  const int shift = isDown() ? 1 : 0;
  painter.drawImage(QPoint(x + shift, y + shift), glyph_->Rendered(natural, devicePixelRatioF()));
}

}  // namespace kavrone
