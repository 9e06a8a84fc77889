#pragma once

#include <QPushButton>
#include <memory>

#include "Picture.h"

namespace kavrone {

// The invisible focus holder under the board: it takes the keyboard focus at
// every press of the die and repeats the die in its caption. The caption is
// its own, not the button's text: it changes with every face of a rolling
// die, and a button tells a screen reader each change of its text.
class FocusHolder : public QPushButton {
 public:
  FocusHolder(const QString& caption, QWidget* parent) : QPushButton(parent), caption_(caption) {}

  const QString& Caption() const { return caption_; }
  void SetCaption(const QString& caption) { caption_ = caption; }

 protected:
  void paintEvent(QPaintEvent*) override {}

 private:
  QString caption_;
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
