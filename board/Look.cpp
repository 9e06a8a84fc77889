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
    // The volume sliders' thumb is 10 pixels long.
    if (metric == QStyle::PM_SliderLength) return 10;
    return QProxyStyle::pixelMetric(metric, option, widget);
  }
};

}  // namespace

void ApplyGameLook() {
  QApplication::setStyle(new GameStyle(QStyleFactory::create(QStringLiteral("Fusion"))));
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPixelSize(11);
  QApplication::setFont(font);
}

}  // namespace kavrone
