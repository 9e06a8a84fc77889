#pragma once

#include <QRect>
#include <QSize>
#include <QWidget>
#include <functional>
#include <memory>

#include "Picture.h"

namespace kavrone {

enum class DrawMode {
  Natural,       // at its natural size from the top-left corner, cut at the edge
  Stretch,       // scaled to the control
  Proportional,  // scaled down to fit when larger, keeping proportions
};

// Where a picture of `natural` size is drawn in a control of `control` size.
QRect DrawnRect(QSize natural, QSize control, DrawMode mode, bool centred);

// A picture control: shows a picture by the drawing rules above.
class PictureControl : public QWidget {
 public:
  PictureControl(QWidget* parent, const QString& name, QRect geometry, DrawMode mode,
                 bool centred = false);

  void SetPicture(std::shared_ptr<Picture> picture);
  const std::shared_ptr<Picture>& GetPicture() const { return picture_; }
  QRect Drawn() const;

  // A picture takes every press on it; these run the control's handlers.
  std::function<void()> OnPress;
  std::function<void()> OnRelease;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  std::shared_ptr<Picture> picture_;
  DrawMode mode_;
  bool centred_;
};

}  // namespace kavrone
