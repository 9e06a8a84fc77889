#pragma once

#include <QPushButton>
#include <memory>

#include "Picture.h"

namespace kavrone {

// The invisible focus holder under the board: it takes the keyboard focus at
// every press of the die and repeats the die in its caption.
class FocusHolder : public QPushButton {
 public:
  using QPushButton::QPushButton;

 protected:
  void paintEvent(QPaintEvent*) override {}
};

// A push button that Enter and Return click, as Space does.
class GameButton : public QPushButton {
 public:
  using QPushButton::QPushButton;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

// A picture button that shows only its glyph, centred or at the left edge.
class GlyphButton : public GameButton {
 public:
  GlyphButton(QWidget* parent, const QString& name, QRect geometry, bool glyphLeft);
  void SetGlyph(std::shared_ptr<Picture> glyph);

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  std::shared_ptr<Picture> glyph_;
  bool glyphLeft_;
};

}  // namespace kavrone
