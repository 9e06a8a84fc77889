#include "Shape.h"

#include <QBitmap>
#include <QImage>

#include "Geometry.h"

namespace kavrone {

void ApplySeeThroughShape(QWidget& window) {
  const QImage image = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
  QBitmap mask = QBitmap::fromImage(
      image.createMaskFromColor(qRgb(kKeyGrey.r, kKeyGrey.g, kKeyGrey.b), Qt::MaskInColor));
  mask.setDevicePixelRatio(image.devicePixelRatio());
  window.setMask(mask);
}

}  // namespace kavrone
