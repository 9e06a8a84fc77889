#pragma once

#include <QSlider>
#include <functional>

namespace kavrone {

// A volume slider: 0 (full level) at the top, 200 (silence) at the bottom.
// Right and Down move it toward the bottom, Left and Up toward the top. A
// click on the track beside the thumb does not move it. One notch of the
// mouse wheel moves it a few steps, rolled away toward the top.
class VolumeSlider : public QSlider {
 public:
  // The steps of one notch of the wheel: 2 dB, heard as a change.
  static constexpr int kWheelStep = 4;

  VolumeSlider(QWidget* parent, const QString& name, QRect geometry, int position);

  // Runs at every move, and also at a key press, a click on the track or a
  // notch of the wheel that leaves the thumb where it was, at the end of a
  // key press and at the end of a drag: the sample of the new level sounds
  // each time.
  std::function<void()> OnChange;

  // Where the thumb stands now, in the slider's own pixels.
  QRect Thumb() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  void Changed();
  bool held_ = false;  // a press the slider took, until its release
  int wheelTurn_ = 0;  // the wheel's turn not yet a whole notch, in eighths of a degree
};

}  // namespace kavrone
