#pragma once

#include <QColor>
#include <QWidget>

namespace kavrone {

// Makes every pixel of the key colour see-through, whatever painted it, so
// that clicks on it reach the window behind. Renewed whenever what the
// window shows reaches past the card.
void ApplySeeThroughShape(QWidget& window, QRgb key);

}  // namespace kavrone
