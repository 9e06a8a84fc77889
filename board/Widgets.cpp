/*
 * Draws the board's squares and picture buttons, and handles the keys and mouse of its buttons and
 * volume sliders. A square takes its fill once, from the seat that owns its code, and keeps it for
 * every repaint. The slider leaves movement to Qt and funnels value changes, presses that move
 * nothing and releases into one callback. A held flag ties the mouse release to a press the slider
 * accepted.
 */
#include "Widgets.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QStyleOptionSlider>
#include <QStylePainter>

#include "Geometry.h"

namespace kavrone {

int SquareOwner(Code code) {
  const Position at(code);
  if (at.IsRing()) {
    for (int player = 1; player <= 4; ++player) {
      // On the ring only the entry squares have an owner, so the code is matched against each
      // seat's entry.
      if (code == EntrySquare(player)) return player;
    }
    return 0;
  }
  return at.Owner();
}

Square::Square(QWidget* parent, Code code) : QWidget(parent), code_(code) {
  const int owner = SquareOwner(code);
  filled_ = owner != 0;
  // For an ownerless square colour_ stays unset; paintEvent reads it only when filled_ is true.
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
  // The 1-pixel pen straddles its path, so the half-pixel inset keeps the outline inside the
  // widget: at width 20 the path runs from 0.5 to 19.5 and the ink from 0 to 20.
  painter.drawRoundedRect(QRectF(0.5, 0.5, width() - 1, height() - 1), 1, 1);
}

void GameButton::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    event->accept();
    click();
    // Going on to QPushButton could click a second time for the same key.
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
  option.text.clear();
  option.icon = QIcon();
  // Marked below, over the glyph.
  option.state &= ~QStyle::State_HasFocus;
  painter.drawControl(QStyle::CE_PushButtonBevel, option);
  if (!glyph_) return;
  const QSize natural = glyph_->NaturalSize();
  // A centred glyph 40 wide on a button 100 wide starts at x = 30.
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
  // Comes after setRange, which clamps it, and before connect, so the starting position is not
  // reported as a change.
  setValue(position);
  connect(this, &QSlider::valueChanged, this, [this] { Changed(); });
}

void VolumeSlider::Changed() {
  // Calling an empty std::function would throw.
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
  // Inverted controls would otherwise make Left add a step in a left-to-right layout, moving the
  // thumb down.
  if (key == Qt::Key_Right) key = Qt::Key_Down;
  if (key == Qt::Key_Left) key = Qt::Key_Up;
  QKeyEvent step(event->type(), key, event->modifiers(), event->text(), event->isAutoRepeat(),
                 static_cast<quint16>(event->count()));
  // At 0, Up leaves the value at 0 and valueChanged stays silent, so the comparison below reports
  // it; from 50 to 49 the signal already has.
  const int before = value();
  QSlider::keyPressEvent(&step);
  // Qt handled the copy, so its verdict is carried back to the real event.
  event->setAccepted(step.isAccepted());
  // A move tells of itself; a press that moves nothing is told all the same.
  if (step.isAccepted() && value() == before) Changed();
}

void VolumeSlider::keyReleaseEvent(QKeyEvent* event) {
  QSlider::keyReleaseEvent(event);
  // A held key sends repeated releases; only the last, real one counts.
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
  // With two buttons down, the first release leaves held_ set; the end is told once all are up.
  if (held_ && event->buttons() == Qt::NoButton) {
    held_ = false;
    Changed();
  }
}

}  // namespace kavrone
