#pragma once

#include <QObject>
#include <QPoint>
#include <QWidget>
#include <optional>

namespace kavrone {

// Keeps the game's window where the game put it: the window manager is
// told that the window is neither moved nor resized, and a move it makes
// all the same (an Alt+drag) is undone. The place is where the window
// stood when it was first shown.
class FixedPlace : public QObject {
 public:
  explicit FixedPlace(QWidget* window);

  std::optional<QPoint> Place() const { return place_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void TellWindowManager();

  QWidget* window_;
  std::optional<QPoint> place_;
};

}  // namespace kavrone
