// What every table promises the rules, checked on the simulated table and on
// the real window's table alike: a fault in the real one must not hide
// behind a green simulated one.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMessageBox>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <array>
#include <memory>

#include "GameWindow.h"
#include "Geometry.h"
#include "Picture.h"
#include "RecordingSound.h"
#include "SimTable.h"

namespace kavrone {
namespace {

// Counts the runs of each step; like the game's handlers, a run disarms its
// step, so that each arming gives one run.
struct StepLog {
  std::array<int, kTimedStepCount> runs{};
  int Runs(TimedStep step) const { return runs[static_cast<std::size_t>(step)]; }
};

class SimulatedTable {
 public:
  SimulatedTable() {
    table_.OnStep([this](TimedStep step) {
      ++log_.runs[static_cast<std::size_t>(step)];
      table_.Disarm(step);
    });
  }
  Table& Subject() { return table_; }
  int Delay(TimedStep step) const { return DelayOf(step); }
  void Wait(int ms) { table_.Advance(ms); }
  int Runs(TimedStep step) const { return log_.Runs(step); }
  bool WaitCursorShown() const { return table_.waitCursor; }
  int KindChanges() const { return table_.handlerRuns; }
  void ShowGameOverFor(int ms) {
    table_.gameOverOpenMs = ms;
    table_.ShowGameOver();
  }
  // What the table shows now.
  int ShownFace() const { return table_.dieFace; }
  int MarkerAt() const { return table_.turnMarkerShown ? table_.turnMarkerPlayer : 0; }
  int PlaceMarkAt(int place) const { return table_.placeMarkAt[place]; }
  // How long `run` took in the table's own time.
  template <class Run>
  long long Timed(Run run) {
    const long long start = table_.Now();
    run();
    return table_.Now() - start;
  }
  // The game's time in the table's own: the simulated one runs at the game's pace.
  long long Scaled(long long ms) const { return ms; }

 private:
  sim::SimTable table_;
  StepLog log_;
};

// The real table at a tenth of the game's pace, so that a delay of a second
// takes a tenth of one.
class RealTable {
 public:
  RealTable() : window_(sound_), table_(window_.GetTable()) {
    table_.SetPace(0.1);
    table_.OnStep([this](TimedStep step) {
      ++log_.runs[static_cast<std::size_t>(step)];
      table_.Disarm(step);
    });
    for (int player = 1; player <= 4; ++player) {
      spies_[static_cast<std::size_t>(player)] = std::make_unique<QSignalSpy>(
          window_.Controls().seatBoxes[static_cast<std::size_t>(player)], &QCheckBox::stateChanged);
    }
  }
  ~RealTable() {
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
  }
  Table& Subject() { return table_; }
  int Delay(TimedStep step) const { return table_.TimerOf(step)->interval(); }
  void Wait(int ms) { QTest::qWait(ms); }
  int Runs(TimedStep step) const { return log_.Runs(step); }
  bool WaitCursorShown() const {
    return QApplication::overrideCursor() != nullptr &&
           QApplication::overrideCursor()->shape() == Qt::WaitCursor;
  }
  int KindChanges() const {
    int changes = 0;
    for (std::size_t player = 1; player <= 4; ++player) changes += int(spies_[player]->count());
    return changes;
  }
  void ShowGameOverFor(int ms) {
    QTimer::singleShot(ms, [] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->accept();
    });
    table_.ShowGameOver();
  }
  // What the window draws: the face whose picture the die shows, the seat
  // the turn marker stands at, the seat a place mark stands at; -1 or 0 for
  // anything else.
  int ShownFace() const {
    PictureControl* die = window_.Controls().die;
    const QImage drawn = Drawn(*die);
    for (int face = 0; face <= 6; ++face) {
      QImage expected(die->size(), QImage::Format_ARGB32_Premultiplied);
      expected.fill(Qt::transparent);
      QPainter painter(&expected);
      const auto picture = Picture::Load(QStringLiteral("die%1.svg").arg(face));
      painter.drawImage(QPoint(0, 0), picture->Rendered(picture->NaturalSize(), 1.0));
      painter.end();
      if (expected == drawn) return face;
    }
    return -1;
  }
  int MarkerAt() const {
    const QWidget* marker = window_.Controls().turnMarker;
    if (marker->isHidden()) return 0;
    for (int player = 1; player <= 4; ++player) {
      const Place place = TurnMarkerPlace(player);
      if (marker->pos() == QPoint(place.x, place.y)) return player;
    }
    return -1;
  }
  int PlaceMarkAt(int place) const {
    const QWidget* mark = window_.Controls().placeMarks[static_cast<std::size_t>(place)];
    if (mark->isHidden()) return 0;
    for (int player = 1; player <= 4; ++player) {
      const Place at = PlaceMarkPlace(player);
      if (mark->pos() == QPoint(at.x, at.y)) return player;
    }
    return -1;
  }
  template <class Run>
  long long Timed(Run run) {
    QElapsedTimer clock;
    clock.start();
    run();
    return clock.elapsed();
  }
  // The real table plays the game at a tenth of its pace.
  long long Scaled(long long ms) const { return ms / 10; }

 private:
  // The control's own drawing, over nothing.
  static QImage Drawn(QWidget& control) {
    QImage image(control.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    control.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
  }

  RecordingSound sound_;
  GameWindow window_;
  WindowTable& table_;
  StepLog log_;
  std::array<std::unique_ptr<QSignalSpy>, 5> spies_;
};

template <class Harness>
class TableContract : public ::testing::Test {
 protected:
  Harness harness;
  Table& table() { return harness.Subject(); }
};

struct HarnessNames {
  template <class T>
  static std::string GetName(int) {
    return std::is_same_v<T, SimulatedTable> ? "Simulated" : "Real";
  }
};

using Tables = ::testing::Types<SimulatedTable, RealTable>;
TYPED_TEST_SUITE(TableContract, Tables, HarnessNames);

// The longest step: a busy machine's lateness stays well inside its margins.
constexpr TimedStep kLongStep = TimedStep::ClosingTune;

// How long until `step` runs, in the table's own time, waiting a twentieth
// of `delay` at a time and at most `most` delays.
template <class Harness>
long long UntilRun(Harness& harness, TimedStep step, int delay, int most = 4) {
  return harness.Timed([&] {
    for (int waited = 0; harness.Runs(step) == 0 && waited < most * delay; waited += delay / 20)
      harness.Wait(delay / 20);
  });
}

TYPED_TEST(TableContract, ArmingAnArmedStepKeepsItsRunningDelay) {
  const TimedStep step = kLongStep;
  const int delay = this->harness.Delay(step);
  this->table().Arm(step);
  this->harness.Wait(delay * 6 / 10);
  ASSERT_EQ(this->harness.Runs(step), 0) << "ran before its delay";
  this->table().Arm(step);
  EXPECT_TRUE(this->table().IsArmed(step));
  // Due at 1.0 delay; armed anew it would wait a whole delay more.
  const long long took = UntilRun(this->harness, step, delay);
  EXPECT_EQ(this->harness.Runs(step), 1);
  EXPECT_LT(took, delay) << "waited a new delay";
  EXPECT_FALSE(this->table().IsArmed(step));
}

TYPED_TEST(TableContract, DisarmingAndArmingStartsAFullDelay) {
  const TimedStep step = kLongStep;
  const int delay = this->harness.Delay(step);
  this->table().Arm(step);
  this->harness.Wait(delay * 6 / 10);
  this->table().Disarm(step);
  EXPECT_FALSE(this->table().IsArmed(step));
  ASSERT_EQ(this->harness.Runs(step), 0) << "ran before its delay";
  this->table().Arm(step);
  // On the old delay it would run 0.4 delay from here.
  const long long took = UntilRun(this->harness, step, delay);
  EXPECT_EQ(this->harness.Runs(step), 1);
  EXPECT_GE(took, delay * 9 / 10) << "ran on the old delay";
}

TYPED_TEST(TableContract, TheWaitCursorComesBackWithOneRestore) {
  this->table().SetWaitCursor(true);
  this->table().SetWaitCursor(true);
  EXPECT_TRUE(this->harness.WaitCursorShown());
  this->table().SetWaitCursor(false);
  EXPECT_FALSE(this->harness.WaitCursorShown());
  this->table().SetWaitCursor(false);
  EXPECT_FALSE(this->harness.WaitCursorShown());
}

TYPED_TEST(TableContract, AnotherKindRunsTheSeatsHandlerOnceItsOwnKindNever) {
  ASSERT_EQ(this->table().SeatKind(2), PlayerKind::Human);
  this->table().SetSeatKind(2, PlayerKind::Human);
  EXPECT_EQ(this->harness.KindChanges(), 0);
  this->table().SetSeatKind(2, PlayerKind::Computer);
  EXPECT_EQ(this->harness.KindChanges(), 1);
  EXPECT_EQ(this->table().SeatKind(2), PlayerKind::Computer);
  this->table().SetSeatKind(2, PlayerKind::Computer);
  EXPECT_EQ(this->harness.KindChanges(), 1);
  this->table().SetSeatKind(2, PlayerKind::Nobody);
  EXPECT_EQ(this->harness.KindChanges(), 2);
}

TYPED_TEST(TableContract, APauseHoldsEveryStep) {
  this->table().Arm(TimedStep::PassEmptySeat);
  this->table().Arm(TimedStep::RollDie);
  this->table().Pause(750);
  // Both fell due during the pause, and neither ran.
  EXPECT_EQ(this->harness.Runs(TimedStep::PassEmptySeat), 0);
  EXPECT_EQ(this->harness.Runs(TimedStep::RollDie), 0);
  // They run, once each, as soon as the pause is over.
  this->harness.Wait(this->harness.Delay(TimedStep::ComputerPressesDie) / 3);
  EXPECT_EQ(this->harness.Runs(TimedStep::PassEmptySeat), 1);
  EXPECT_EQ(this->harness.Runs(TimedStep::RollDie), 1);
}

TYPED_TEST(TableContract, StepsRunWhileTheGameOverMessageIsOpen) {
  const TimedStep step = TimedStep::ComputerPressesDie;
  this->table().Arm(step);
  this->harness.ShowGameOverFor(this->harness.Delay(step) * 2);
  EXPECT_EQ(this->harness.Runs(step), 1);
}

TYPED_TEST(TableContract, TheDieShowsTheFaceItIsGiven) {
  for (int face : {6, 1, 2, 3, 4, 5, 0}) {
    this->table().ShowDieFace(face);
    EXPECT_EQ(this->harness.ShownFace(), face);
  }
}

TYPED_TEST(TableContract, TheTurnMarkerStandsAtTheSeatOnTurn) {
  for (int player : {2, 3, 4, 1}) {
    this->table().MoveTurnMarker(player);
    EXPECT_EQ(this->harness.MarkerAt(), player);
  }
  this->table().ShowTurnMarker(false);
  EXPECT_EQ(this->harness.MarkerAt(), 0);
  this->table().MoveTurnMarker(3);
  this->table().ShowTurnMarker(true);
  EXPECT_EQ(this->harness.MarkerAt(), 3);
}

TYPED_TEST(TableContract, APauseTakesAtLeastItsTime) {
  const long long took = this->harness.Timed([this] { this->table().Pause(750); });
  EXPECT_GE(took, this->harness.Scaled(750));
}

TYPED_TEST(TableContract, PlaceMarksStandAtTheFinishersSeatsUntilHidden) {
  const int finishers[5] = {0, 3, 1, 4, 2};  // [place] -> player
  for (int place = 1; place <= 4; ++place) {
    this->table().ShowPlaceMark(place, finishers[place]);
  }
  for (int place = 1; place <= 4; ++place) {
    EXPECT_EQ(this->harness.PlaceMarkAt(place), finishers[place]) << "place " << place;
  }
  this->table().HidePlaceMarks();
  for (int place = 1; place <= 4; ++place) {
    EXPECT_EQ(this->harness.PlaceMarkAt(place), 0) << "place " << place;
  }
}

}  // namespace
}  // namespace kavrone
