#pragma once

#include <QMessageBox>

namespace kavrone {

// The message at a game's end: the toolkit's information box with its title
// and its one OK, dressed as the game's climax. The words stand in the
// middle, large, in the lettering of the card's title; a gold rim runs round
// the card's blue. For a screen reader it is the plain message box it was.
class GameOverBox : public QMessageBox {
 public:
  // The box is never narrower than this.
  static constexpr int kMinWidth = 240;

  GameOverBox(const QString& text, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace kavrone
