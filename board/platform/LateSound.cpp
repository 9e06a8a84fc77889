/*
 * Stands in for a sound output that a factory creates late, at most once. Levels and muting are
 * recorded whether or not the output exists, and opening replays them into it. The first paint and
 * the first cue both lead to that opening; whichever comes second finds it done.
 */
#include "LateSound.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <utility>

namespace kavrone {
namespace {

bool ValidCue(Cue cue) {
  const int n = static_cast<int>(cue);
  return n >= 0 && n < kCueCount;
}

// Calls back once, just after the first paint of the widget it watches.
class FirstPaint : public QObject {
 public:
  FirstPaint(QWidget& widget, std::function<void()> then) : then_(std::move(then)) {
    widget.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && then_) {
      // The widget is the timer's context, so the callback is dropped if the widget is destroyed
      // before the timer fires.
      watched->removeEventFilter(this);
      // Once the paint has reached the screen.
      QTimer::singleShot(0, watched, std::exchange(then_, nullptr));
    }
    return false;
  }

 private:
  std::function<void()> then_;
};

}  // namespace

LateSound::LateSound(Opener open) : open_(std::move(open)) {}

LateSound::~LateSound() = default;

void LateSound::OpenAfterFirstPaint(QWidget& window, std::function<void()> first) {
  watch_ = std::make_unique<FirstPaint>(window, [this, first = std::move(first)] {
    if (first) first();
    Open();
  });
}

void LateSound::Open() {
  if (real_ || !open_) return;
  // The opener is emptied before it runs, so a factory that returns null is not tried again and
  // later cues stay silent.
  real_ = std::exchange(open_, nullptr)();
  if (!real_) return;
  for (int cue = 0; cue < kCueCount; ++cue)
    real_->SetCueLevel(static_cast<Cue>(cue), levels_[static_cast<std::size_t>(cue)]);
  real_->SetMuted(muted_);
}

void LateSound::PlayCue(Cue cue) {
  Open();
  if (real_) real_->PlayCue(cue);
}

void LateSound::SetCueLevel(Cue cue, int level) {
  // An out-of-range cue would index outside levels_.
  if (!ValidCue(cue)) return;
  levels_[static_cast<std::size_t>(cue)] = level;
  if (real_) real_->SetCueLevel(cue, level);
}

int LateSound::CueLevel(Cue cue) const {
  return ValidCue(cue) ? levels_[static_cast<std::size_t>(cue)] : 0;
}

void LateSound::SetMuted(bool muted) {
  muted_ = muted;
  if (real_) real_->SetMuted(muted);
}

}  // namespace kavrone
