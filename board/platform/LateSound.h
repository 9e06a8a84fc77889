#pragma once

#include <QObject>
#include <array>
#include <functional>
#include <memory>

#include "Sound.h"

class QWidget;

namespace kavrone {

// The sound output, opened only once the window's first picture is on the
// screen: opening the device and loading the cues would otherwise share the
// start-up with the window. Until then the levels and the muting are kept
// here and handed on when it opens; a cue asked for before then (the music
// starts 300 ms after the window is built) opens it at once, so none is lost.
class LateSound : public Sound {
 public:
  using Opener = std::function<std::unique_ptr<Sound>()>;
  explicit LateSound(Opener open);
  ~LateSound() override;

  // Opens the output once the window has painted for the first time, after
  // running `first`, if given: what the first paint alone needed can go
  // before the sound takes its share of memory.
  void OpenAfterFirstPaint(QWidget& window, std::function<void()> first = nullptr);
  // Opens the output now, if it is not open yet.
  void Open();
  bool IsOpen() const { return real_ != nullptr; }

  void PlayCue(Cue cue) override;
  void SetCueLevel(Cue cue, int level) override;
  int CueLevel(Cue cue) const override;
  void SetMuted(bool muted) override;

 private:
  Opener open_;
  std::unique_ptr<Sound> real_;
  std::array<int, kCueCount> levels_{};
  bool muted_ = false;
  std::unique_ptr<QObject> watch_;
};

}  // namespace kavrone
