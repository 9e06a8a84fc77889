#include "GameStyle.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <algorithm>

namespace kavrone {
namespace {

// The card's colours: its blue, the gold of its ribbon and spray, and the
// deep blue ink of the New game caption.
const QColor kCardBlue(0, 124, 195);
const QColor kDeepBlue(0, 58, 104);
const QColor kInk(0, 67, 106);
const QColor kCream(255, 251, 232);
const QColor kGoldLight(255, 243, 190);
const QColor kGold(244, 198, 66);
const QColor kGoldDeep(166, 108, 16);
// A finished seat's place number: a little dimmer than a playing seat's
// caption, still clear on the card.
const QColor kCreamDim(226, 220, 200);
// The shade round a seat's caption, deep enough that the cream letters stand
// out even over the turn marker's white heart.
const QColor kHalo(0, 40, 72);
constexpr qreal kHaloStrength = 0.85;

QRectF Inside(const QRect& rect) { return QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5); }

// The shade of a seat's caption: the letters drawn again one pixel off to
// every side, in a layer of their own; wherever that reaches a third of a
// pixel it covers the pixel whole, so that no rim of a letter goes
// unshaded. It reaches 2 pixels past the caption's room on every side, and
// is laid down at one strength. Made once for each caption, as a seat's box
// is repainted at every turn.
const QImage& CaptionShade(const QString& text, const QFont& font, QSize room, qreal ratio,
                           int alignment) {
  static QHash<QString, QImage> made;
  const QString key = QStringLiteral("%1|%2|%3x%4|%5|%6")
                          .arg(text, font.key())
                          .arg(room.width())
                          .arg(room.height())
                          .arg(ratio)
                          .arg(alignment);
  if (const auto found = made.constFind(key); found != made.constEnd()) return *found;
  // Names typed over the seat boxes make new captions without end.
  if (made.size() >= 64) made.clear();
  QImage shade((QSizeF(room + QSize(4, 4)) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
  shade.setDevicePixelRatio(ratio);
  shade.fill(Qt::transparent);
  {
    QPainter layer(&shade);
    layer.setFont(font);
    layer.setPen(kHalo);
    const QRect inLayer(QPoint(2, 2), room);
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) layer.drawText(inLayer.translated(dx, dy), alignment, text);
    }
  }
  for (int y = 0; y < shade.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(shade.scanLine(y));
    for (int x = 0; x < shade.width(); ++x) {
      const int alpha = std::min(255, 3 * qAlpha(line[x]));
      line[x] = qPremultiply(qRgba(kHalo.red(), kHalo.green(), kHalo.blue(), alpha));
    }
  }
  return *made.insert(key, std::move(shade));
}

// A face of polished gold, as on the card's ribbon: lighter when the pointer
// is over it, deeper while held down, pale when it cannot be used.
void PaintGoldFace(QPainter* painter, const QRect& rect, QStyle::State state, qreal radius) {
  const bool enabled = state & QStyle::State_Enabled;
  const bool down = state & (QStyle::State_Sunken | QStyle::State_On);
  const bool over = enabled && (state & QStyle::State_MouseOver);
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  if (!enabled) painter->setOpacity(0.55);
  const QRectF outline = Inside(rect);
  QLinearGradient face(outline.topLeft(), outline.bottomLeft());
  if (down) {
    face.setColorAt(0, kGold.darker(112));
    face.setColorAt(1, kGoldLight);
  } else {
    face.setColorAt(0, over ? QColor(Qt::white) : kCream);
    face.setColorAt(0.45, over ? kGoldLight.lighter(104) : kGoldLight);
    face.setColorAt(1, over ? kGold.lighter(110) : kGold);
  }
  painter->setPen(QPen(kGoldDeep, 1));
  painter->setBrush(face);
  painter->drawRoundedRect(outline, radius, radius);
  if (!down && outline.height() > 6) {
    // A thin shine under the top edge.
    painter->setPen(QPen(QColor(255, 255, 255, 170), 1));
    const qreal y = outline.top() + 1;
    painter->drawLine(QPointF(outline.left() + radius, y), QPointF(outline.right() - radius, y));
  }
  painter->restore();
}

class GameStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;

  QPalette standardPalette() const override {
    QPalette p = QProxyStyle::standardPalette();
    p.setColor(QPalette::Window, kCardBlue);
    p.setColor(QPalette::WindowText, kCream);
    p.setColor(QPalette::Base, kCardBlue);
    p.setColor(QPalette::AlternateBase, kCardBlue.darker(110));
    p.setColor(QPalette::Text, Qt::white);
    p.setColor(QPalette::PlaceholderText, QColor(255, 255, 255, 128));
    p.setColor(QPalette::Button, kGold);
    p.setColor(QPalette::ButtonText, kInk);
    p.setColor(QPalette::Highlight, kGold);
    p.setColor(QPalette::HighlightedText, kInk);
    p.setColor(QPalette::ToolTipBase, kCream);
    p.setColor(QPalette::ToolTipText, kInk);
    p.setColor(QPalette::Light, kGoldLight);
    p.setColor(QPalette::Dark, kGoldDeep);
    p.setColor(QPalette::Disabled, QPalette::WindowText, kCreamDim);
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(255, 255, 255, 120));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0, 67, 106, 120));
    return p;
  }

  void polish(QPalette& palette) override { palette = standardPalette(); }
  using QProxyStyle::polish;

  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    switch (hint) {
      // The die's hint shows after the pointer rests half a second.
      case QStyle::SH_ToolTip_WakeUpDelay:
        return 500;
      // No button sets a volume slider where it is clicked: only the thumb moves.
      case QStyle::SH_Slider_AbsoluteSetButtons:
        return Qt::NoButton;
      // The game-over message's OK is a plain gold button, without the
      // platform's tick picture.
      case QStyle::SH_DialogButtonBox_ButtonsHaveIcons:
        return 0;
      default:
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
  }

  int pixelMetric(PixelMetric metric, const QStyleOption* option,
                  const QWidget* widget) const override {
    switch (metric) {
      // The volume sliders' thumb is 10 pixels long.
      case QStyle::PM_SliderLength:
        return 10;
      // A seat box's caption starts right by its tick square, where the name
      // edit covers it, and leaves room before a place mark beside it.
      case QStyle::PM_CheckBoxLabelSpacing:
        return 3;
      default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
  }

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    switch (element) {
      case PE_PanelButtonCommand:
      case PE_PanelButtonBevel:
        PaintGoldFace(painter, option->rect, option->state, 4);
        if (option->state & State_HasFocus)
          PaintFocus(option->state, option->rect.adjusted(3, 3, -3, -3), painter);
        return;
      case PE_FrameFocusRect:
        PaintFocus(option->state, option->rect, painter);
        return;
      case PE_IndicatorCheckBox:
        PaintSeatTick(option, painter);
        return;
      case PE_PanelLineEdit:
        PaintEditPanel(option, painter, widget);
        return;
      case PE_FrameLineEdit:
        PaintEditFrame(option, painter);
        return;
      case PE_PanelTipLabel:
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(kGoldDeep, 1));
        painter->setBrush(kCream);
        painter->drawRect(Inside(option->rect));
        painter->restore();
        return;
      default:
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
  }

  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    if (button && element == CE_CheckBox) {
      // The tick square, then the caption. No ring round the caption: a
      // person's name edit covers it, and the square shows the keyboard's
      // place.
      QStyleOptionButton part = *button;
      part.rect = proxy()->subElementRect(SE_CheckBoxIndicator, button, widget);
      proxy()->drawPrimitive(PE_IndicatorCheckBox, &part, painter, widget);
      part.rect = proxy()->subElementRect(SE_CheckBoxContents, button, widget);
      proxy()->drawControl(CE_CheckBoxLabel, &part, painter, widget);
      return;
    }
    if (button && element == CE_CheckBoxLabel) {
      PaintSeatCaption(button, painter);
      return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
  }

  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                          QPainter* painter, const QWidget* widget) const override {
    if (control == CC_Slider) {
      if (const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option)) {
        PaintVolumeSlider(slider, painter, widget);
        return;
      }
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
  }

 private:
  // The keyboard's place, shown once the keyboard is in use: a deep blue
  // line with a cream one around it, seen on gold and on the blue card alike.
  static void PaintFocus(State state, const QRect& rect, QPainter* painter) {
    if (!(state & State_KeyboardFocusChange)) return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setBrush(Qt::NoBrush);
    const QRectF inner = Inside(rect).adjusted(1, 1, -1, -1);
    painter->setPen(QPen(kCream, 1));
    painter->drawRoundedRect(inner.adjusted(-1, -1, 1, 1), 3, 3);
    painter->setPen(QPen(kInk, 1, Qt::DotLine));
    painter->drawRoundedRect(inner, 2, 2);
    painter->restore();
  }

  // A seat box's square: a tick for a person, a bar for the computer,
  // empty for nobody.
  static void PaintSeatTick(const QStyleOption* option, QPainter* painter) {
    const QRect square = option->rect;
    PaintGoldFace(painter, square, option->state & ~(State_On | State_NoChange), 2);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (!(option->state & State_Enabled)) painter->setOpacity(0.55);
    const QRectF r = QRectF(square).adjusted(3, 3, -3, -3);
    if (option->state & State_On) {
      QPainterPath tick;
      tick.moveTo(r.left(), r.top() + r.height() * 0.55);
      tick.lineTo(r.left() + r.width() * 0.38, r.bottom());
      tick.lineTo(r.right(), r.top());
      painter->setPen(QPen(kInk, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      painter->setBrush(Qt::NoBrush);
      painter->drawPath(tick);
    } else if (option->state & State_NoChange) {
      const qreal h = 2.5;
      painter->setPen(Qt::NoPen);
      painter->setBrush(kInk);
      painter->drawRoundedRect(QRectF(r.left(), r.center().y() - h / 2, r.width(), h), 1, 1);
    }
    painter->restore();
    // A person's name edit covers the caption, and the caption's focus mark
    // with it: the square itself shows the keyboard's place, in a deep blue
    // rim inside its gold one.
    if ((option->state & State_HasFocus) && (option->state & State_KeyboardFocusChange)) {
      painter->save();
      painter->setRenderHint(QPainter::Antialiasing);
      painter->setBrush(Qt::NoBrush);
      painter->setPen(QPen(kInk, 1.5));
      painter->drawRoundedRect(QRectF(square).adjusted(1.25, 1.25, -1.25, -1.25), 1.5, 1.5);
      painter->restore();
    }
  }

  // A seat's caption lies straight on the card, wherever the turn marker or
  // a square is under it: its cream letters sit in a soft deep blue shade
  // that follows their outline.
  static void PaintSeatCaption(const QStyleOptionButton* option, QPainter* painter) {
    if (option->text.isEmpty()) return;
    const int alignment =
        QStyle::visualAlignment(option->direction, Qt::AlignLeft | Qt::AlignVCenter) |
        Qt::TextShowMnemonic;
    const QRect room = option->rect;
    const QImage& shade = CaptionShade(option->text, painter->font(), room.size(),
                                       painter->device()->devicePixelRatioF(), alignment);
    painter->save();
    painter->setOpacity(kHaloStrength);
    painter->drawImage(room.topLeft() - QPoint(2, 2), shade);
    painter->setOpacity(1);
    painter->setPen(option->palette.color(QPalette::WindowText));
    painter->drawText(room, alignment, option->text);
    painter->restore();
  }

  // A name edit lies on the card in the card's blue, sunk a little.
  void PaintEditPanel(const QStyleOption* option, QPainter* painter, const QWidget* widget) const {
    const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(option->palette.brush(QPalette::Base));
    painter->drawRoundedRect(Inside(option->rect), 3, 3);
    painter->restore();
    if (frame && frame->lineWidth > 0) drawPrimitive(PE_FrameLineEdit, option, painter, widget);
  }

  static void PaintEditFrame(const QStyleOption* option, QPainter* painter) {
    const QRectF outline = Inside(option->rect);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setBrush(Qt::NoBrush);
    // The shade of the sunk edge along the top.
    painter->setPen(QPen(QColor(0, 30, 60, 110), 1));
    painter->drawLine(QPointF(outline.left() + 3, outline.top() + 1),
                      QPointF(outline.right() - 3, outline.top() + 1));
    const bool focused = option->state & State_HasFocus;
    painter->setPen(QPen(focused ? kGold : QColor(190, 225, 250, 190), focused ? 1.5 : 1));
    painter->drawRoundedRect(focused ? outline.adjusted(0.25, 0.25, -0.25, -0.25) : outline, 3, 3);
    painter->restore();
  }

  // A volume slider: a narrow sunk channel with a gold thumb across it.
  void PaintVolumeSlider(const QStyleOptionSlider* option, QPainter* painter,
                         const QWidget* widget) const {
    const QRect groove = subControlRect(CC_Slider, option, SC_SliderGroove, widget);
    const QRect thumb = subControlRect(CC_Slider, option, SC_SliderHandle, widget);
    const bool vertical = option->orientation == Qt::Vertical;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (!(option->state & State_Enabled)) painter->setOpacity(0.55);
    if (option->subControls & SC_SliderGroove) {
      const qreal width = 5;
      const QRectF channel = vertical
                                 ? QRectF(groove.center().x() + 0.5 - width / 2, groove.top() + 1,
                                          width, groove.height() - 2)
                                 : QRectF(groove.left() + 1, groove.center().y() + 0.5 - width / 2,
                                          groove.width() - 2, width);
      painter->setPen(QPen(QColor(200, 230, 250, 200), 1));
      painter->setBrush(kDeepBlue);
      painter->drawRoundedRect(channel, width / 2, width / 2);
    }
    painter->restore();
    if (option->subControls & SC_SliderHandle) {
      QStyle::State state = option->state;
      if (!(option->activeSubControls & SC_SliderHandle)) state &= ~State_MouseOver;
      PaintGoldFace(painter, thumb, state, 3);
      painter->save();
      painter->setRenderHint(QPainter::Antialiasing);
      painter->setPen(QPen(kGoldDeep, 1));
      const QPointF c = QRectF(thumb).center();
      if (vertical) {
        painter->drawLine(QPointF(thumb.left() + 4, c.y()), QPointF(thumb.right() - 3, c.y()));
      } else {
        painter->drawLine(QPointF(c.x(), thumb.top() + 4), QPointF(c.x(), thumb.bottom() - 3));
      }
      painter->restore();
      if (option->state & State_HasFocus)
        PaintFocus(option->state, thumb.adjusted(-2, -2, 2, 2) & option->rect, painter);
    }
  }
};

}  // namespace

void ApplyGameLook() {
  QApplication::setStyle(new GameStyle(QStyleFactory::create(QStringLiteral("Fusion"))));
  // Eleven pixels high, as the board was laid out for; the narrow face
  // keeps every caption whole in its 73-pixel seat box.
  QFont font(QStringLiteral("Liberation Sans Narrow"));
  font.setPixelSize(11);
  QApplication::setFont(font);
}

}  // namespace kavrone
