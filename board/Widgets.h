#pragma once

#include <QPushButton>
#include <QWidget>
#include <memory>

#include "Picture.h"
#include "Position.h"

namespace kavrone {

// The invisible focus holder under the board: it takes the keyboard focus at
// every press of the die and repeats the die in its caption.
class FocusHolder : public QPushButton {
 public:
  using QPushButton::QPushButton;

 protected:
  void paintEvent(QPaintEvent*) override {}
};

// One square of the board: a small rounded rectangle, outlined, or filled in
// its owner's colour (entry squares, yards and home columns).
class Square : public QWidget {
 public:
  Square(QWidget* parent, Code code);
  Code code() const { return code_; }
  bool Filled() const { return filled_; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  Code code_;
  bool filled_;
  QColor colour_;
};

// A picture button that shows only its glyph, centred or at the left edge.
class GlyphButton : public QPushButton {
 public:
  GlyphButton(QWidget* parent, const QString& name, QRect geometry, bool glyphLeft);
  void SetGlyph(std::shared_ptr<Picture> glyph);

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  std::shared_ptr<Picture> glyph_;
  bool glyphLeft_;
};

// The seat whose colour a square wears; 0 for a plain ring square.
int SquareOwner(Code code);

}  // namespace kavrone
