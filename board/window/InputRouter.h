#pragma once

#include <QObject>
#include <QWidget>

#include "PictureControl.h"

namespace kavrone {

// Mouse releases as the game means them, for every control of one window:
// a left press holds the mouse, so the control that took it gets the release
// wherever the pointer is; a right or middle press holds nothing, so its
// release goes to the control under the pointer now. Also keeps the die's
// hint up for two and a half seconds.
class InputRouter : public QObject {
 public:
  InputRouter(QWidget* window, PictureControl* die);
  ~InputRouter() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* ControlAt(QPoint global) const;

  QWidget* window_;
  PictureControl* die_;
};

}  // namespace kavrone
