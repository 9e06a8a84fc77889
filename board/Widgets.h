#pragma once

#include <QPushButton>
#include <QSlider>
#include <QWidget>
#include <functional>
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

// A volume slider: 0 (full level) at the top, 200 (silence) at the bottom.
// Right and Down move it toward the bottom, Left and Up toward the top. A
// click on the track beside the thumb does not move it.
class VolumeSlider : public QSlider {
 public:
  VolumeSlider(QWidget* parent, const QString& name, QRect geometry, int position);

  // Runs at every move, and also at a key press or a click on the track
  // that leaves the thumb where it was, at the end of a key press and at the
  // end of a drag: the sample of the new level sounds each time.
  std::function<void()> OnChange;

  // Where the thumb stands now, in the slider's own pixels.
  QRect Thumb() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void Changed();
  bool held_ = false;  // a press the slider took, until its release
};

// The seat whose colour a square wears; 0 for a plain ring square.
int SquareOwner(Code code);

}  // namespace kavrone
