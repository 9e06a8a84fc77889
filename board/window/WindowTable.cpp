/*
 * Turns the rules' orders into changes of widgets, timers, cursor and sound, and passes the board
 * changes and cues on to the listeners. Time runs in a loop: Arm starts a step's timer, its
 * timeout calls the function given to OnStep, and the step that runs there arms or disarms others
 * through the same table. The timers are themselves the record of which steps are armed, so
 * PlayUnderWay and PassDelay read them instead of a separate flag. The empty seat's pass is the
 * one step whose delay depends on that record and on the seats, so it is worked out again whenever
 * either may have become busier.
 */
#include "WindowTable.h"

#include <QApplication>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <cmath>

#include "GameOverBox.h"
#include "Geometry.h"
#include "PictureControl.h"

namespace kavrone {
WindowTable::WindowTable(const BoardControls& controls, SeatBoxes& seats, Sound& sound,
                         TableEvents& events)
    : controls_(controls), seats_(seats), sound_(sound), events_(events) {
  for (const TimedStepInfo& info : kTimedSteps) {
    auto* timer = new QTimer(controls_.window);
    timer->setObjectName(
        QString::fromLatin1(info.name.data(), static_cast<qsizetype>(info.name.size())));
    timer->setInterval(WindowDelayOf(info.step));
    // The timers are not single-shot: a step comes round again until it is disarmed. The rolling
    // die relies on this to show face after face.
    timer->setTimerType(Qt::PreciseTimer);
    const TimedStep step = info.step;
    // The runner is looked up at the timeout, so OnStep may be called after construction; until
    // then a timeout does nothing.
    QObject::connect(timer, &QTimer::timeout, timer, [this, step] {
      if (runStep_) runStep_(step);
    });
    timers_[static_cast<std::size_t>(step)] = timer;
  }
  for (int player = 1; player <= 4; ++player) {
    QObject::connect(seats_.Box(player), &QCheckBox::stateChanged, controls_.window,
                     [this] { HurryPass(); });
  }
}

WindowTable::~WindowTable() {
  if (waitCursor_) QApplication::restoreOverrideCursor();
}

// A timer already running starts its wait afresh with the new interval. The empty seat gets its
// busy delay here; the next Arm chooses between that and the resting one.
void WindowTable::SetPace(double factor) {
  pace_ = factor;
  for (const TimedStepInfo& info : kTimedSteps) {
    TimerOf(info.step)->setInterval(
        std::max(1, static_cast<int>(std::lround(WindowDelayOf(info.step) * factor))));
  }
}

void WindowTable::PlaceFigure(int player, int figure, Code code) {
  const auto place = FigurePlaceOf(code);
  if (!place || player < 0 || player > 4 || figure < 0 || figure > 4) return;
  if (PictureControl* picture = controls_.figures[player][figure]) {
    picture->move(place->x, place->y);
  }
  events_.FigurePlaced(player, figure, code);
}

void WindowTable::ShowDieFace(int face) {
  const int shown = face >= 1 && face <= 6 ? face : 0;
  controls_.die->SetPicture(controls_.dieFaces[static_cast<std::size_t>(shown)]->GetPicture());
  events_.DieShown(shown);
}

// Draws at once instead of waiting for the event loop, because the release of the die can lead
// straight into Pause, which holds up all drawing.
void WindowTable::RepaintDie() {
  controls_.die->repaint();
  events_.DieReleased();
}

void WindowTable::SetDieText(const std::string& text) {
  const QString caption = QString::fromStdString(text);
  controls_.focusHolder->SetCaption(caption);
  controls_.die->setToolTip(caption);
}

void WindowTable::FocusDie() { controls_.focusHolder->setFocus(); }

PlayerKind WindowTable::SeatKind(int player) const { return seats_.Kind(player); }
void WindowTable::SetSeatKind(int player, PlayerKind kind) { seats_.SetKind(player, kind); }
bool WindowTable::SeatEnabled(int player) const { return seats_.Box(player)->isEnabled(); }
void WindowTable::EnableSeat(int player, bool enabled) { seats_.Box(player)->setEnabled(enabled); }
void WindowTable::SetSeatCaption(int player, const std::string& caption) {
  seats_.SetCaption(player, QString::fromStdString(caption));
}
// Each box draws itself again whenever what it shows changes; drawing them
// all again at every turn, sixty times a second while the turn runs through
// empty seats at the desktop's pace, would change no pixel.
void WindowTable::RepaintSeats() {}
void WindowTable::RefreshKindCaptions() { seats_.RefreshKindCaptions(); }

void WindowTable::MoveTurnMarker(int player) {
  const Place place = TurnMarkerPlace(player);
  controls_.turnMarker->move(place.x, place.y);
  events_.TurnMarkerMoved(player);
}

void WindowTable::ShowTurnMarker(bool shown) {
  controls_.turnMarker->setVisible(shown);
  events_.TurnMarkerShown(shown);
}

void WindowTable::ShowPlaceMark(int place, int player) {
  PictureControl* mark = controls_.placeMarks[static_cast<std::size_t>(place)];
  const Place at = PlaceMarkPlace(player);
  mark->move(at.x, at.y);
  mark->show();
  events_.PlaceMarkShown(place, player);
}

void WindowTable::HidePlaceMarks() {
  for (int place = 1; place <= 4; ++place)
    controls_.placeMarks[static_cast<std::size_t>(place)]->hide();
  events_.PlaceMarksHidden();
}

void WindowTable::SetWaitCursor(bool wait) {
  // One override at most: the cursor comes back with a single restore.
  if (wait == waitCursor_) return;
  waitCursor_ = wait;
  if (wait) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QApplication::restoreOverrideCursor();
  }
}

void WindowTable::Arm(TimedStep step) {
  // An armed step keeps its running delay.
  QTimer* timer = TimerOf(step);
  if (timer->isActive()) return;
  // Must come before the start: the interval left from an earlier pass may belong to the other
  // pace.
  if (step == TimedStep::PassEmptySeat) timer->setInterval(PassDelay());
  timer->start();
  // Comes after the start, since PlayUnderWay counts only running timers.
  if (IsPlayStep(step)) HurryPass();
}

bool WindowTable::PlayUnderWay() const {
  for (const TimedStepInfo& info : kTimedSteps)
    if (IsPlayStep(info.step) && IsArmed(info.step)) return true;
  return false;
}

int WindowTable::PassDelay() const {
  const bool atRest = !seats_.SomeonePlays() && !PlayUnderWay();
  const int ms = atRest ? kEmptyTablePassMs : WindowDelayOf(TimedStep::PassEmptySeat);
  // At a factor of 0.01 the resting 1000 ms become 10 ms; a delay that rounds to 0 is raised to 1.
  return std::max(1, static_cast<int>(std::lround(ms * pace_)));
}

void WindowTable::HurryPass() {
  QTimer* pass = TimerOf(TimedStep::PassEmptySeat);
  const int delay = PassDelay();
  // Only ever shortens a wait, counting the new delay from now. A table coming to rest leaves the
  // waiting pass alone, and the slower pace begins with the next Arm.
  if (pass->isActive() && pass->interval() > delay) pass->start(delay);
}

void WindowTable::Disarm(TimedStep step) { TimerOf(step)->stop(); }

bool WindowTable::IsArmed(TimedStep step) const { return TimerOf(step)->isActive(); }

void WindowTable::Pause(int ms) {
  // Holds the whole window: nothing is drawn, no input and no timer is
  // handled meanwhile; the sound plays on in its own thread.
  const auto length = std::max(1L, std::lround(ms * pace_));
  QThread::msleep(static_cast<unsigned long>(length));
}

void WindowTable::ShowGameOver() {
  GameOverBox box(gameOverText_, controls_.window);
  // Told before exec, which returns only once the box is closed. Its own event loop keeps the
  // timers running, so the closing tune armed beforehand can sound while the message is open.
  events_.GameOverShown(box);
  box.exec();
}

void WindowTable::PlayCue(Cue cue) {
  sound_.PlayCue(cue);
  events_.CuePlayed(cue);
}

void WindowTable::ReseedRandom() {
  random_.seed(static_cast<std::mt19937::result_type>(
      std::chrono::steady_clock::now().time_since_epoch().count()));
}

int WindowTable::RandomInt(int low, int high) {
  // Both ends are included, and low must not exceed high.
  return std::uniform_int_distribution<int>(low, high)(random_);
}

}  // namespace kavrone
