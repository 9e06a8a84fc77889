#pragma once

#include <QColor>
#include <QWidget>

#include "Position.h"

namespace kavrone {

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

// The seat whose colour a square wears; 0 for a plain ring square.
int SquareOwner(Code code);

}  // namespace kavrone
