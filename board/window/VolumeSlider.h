#pragma once

#include <QSlider>
#include <functional>

namespace kavrone {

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

}  // namespace kavrone
