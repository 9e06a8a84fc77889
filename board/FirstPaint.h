#pragma once

#include <QObject>
#include <functional>

class QWidget;

namespace kavrone {

// Calls back once, just after the first paint of the widget it watches has
// reached the screen: for work that must not hold up the first picture.
class FirstPaint : public QObject {
 public:
  FirstPaint(QWidget& widget, std::function<void()> then, QObject* parent = nullptr);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<void()> then_;
};

}  // namespace kavrone
