#include "Shape.h"

#include <QBitmap>
#include <QImage>

#include "Geometry.h"

namespace kavrone {

void ApplySeeThroughShape(QWidget& window) {
  // Drawn afresh at full colour and in the window's own pixels, not taken
  // from the screen: the key grey is found at every screen depth, and the
  // shape, which the window takes in its own pixels, fits at every scale.
  // The shape in force is ignored, or what it cut away would stay away.
  QImage image(window.size(), QImage::Format_RGB32);
  image.setDevicePixelRatio(1.0);
  window.render(&image, QPoint(), QRegion(),
                QWidget::DrawWindowBackground | QWidget::DrawChildren | QWidget::IgnoreMask);
  window.setMask(QBitmap::fromImage(
      image.createMaskFromColor(qRgb(kKeyGrey.r, kKeyGrey.g, kKeyGrey.b), Qt::MaskInColor)));
}

}  // namespace kavrone
