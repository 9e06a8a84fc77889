#pragma once

#include <QWidget>

namespace kavrone {

// Makes every pixel of the key grey see-through, whatever painted it, so
// that clicks on it reach the window behind. Renewed whenever what the
// window shows reaches past the card.
void ApplySeeThroughShape(QWidget& window);

}  // namespace kavrone
