/*
 * Gives the window's buttons their keyboard and paint behaviour: Return and Enter become a click,
 * and a picture button draws the style's bevel first, then its glyph, then the focus frame.
 */
#include "Buttons.h"

#include <QKeyEvent>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

namespace kavrone {

void GameButton::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    event->accept();
    click();
    return;
  }
  QPushButton::keyPressEvent(event);
}

GlyphButton::GlyphButton(QWidget* parent, const QString& name, QRect geometry, bool glyphLeft)
    : GameButton(parent), glyphLeft_(glyphLeft) {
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
  // Text and icon are cleared in this paint's option alone; the button keeps its own.
  option.text.clear();
  option.icon = QIcon();
  // Marked below, over the glyph.
  option.state &= ~QStyle::State_HasFocus;
  painter.drawControl(QStyle::CE_PushButtonBevel, option);
  if (!glyph_) return;
  const QSize natural = glyph_->NaturalSize();
  // A glyph 20 wide on a button 30 wide starts at (30 - 20) / 2 = 5, and at 6 while the button is
  // down.
  const int x = glyphLeft_ ? 0 : (width() - natural.width()) / 2;
  const int y = (height() - natural.height()) / 2;
  const int shift = isDown() ? 1 : 0;
  painter.drawImage(QPoint(x + shift, y + shift), glyph_->Rendered(natural, devicePixelRatioF()));
  // The glyph covers the face: the keyboard's place is marked over it.
  if (hasFocus()) {
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.rect = rect().adjusted(2, 2, -2, -2);
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
  }
}

}  // namespace kavrone
