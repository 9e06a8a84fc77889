#include "Look.h"

#include <QApplication>
#include <QFont>
#include <QProxyStyle>
#include <QStyleFactory>

namespace kavrone {
namespace {

class GameStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    switch (hint) {
      // The die's hint shows after the pointer rests half a second.
      case QStyle::SH_ToolTip_WakeUpDelay:
        return 500;
      // No button sets a volume slider where it is clicked: only the thumb moves.
      case QStyle::SH_Slider_AbsoluteSetButtons:
        return Qt::NoButton;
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
