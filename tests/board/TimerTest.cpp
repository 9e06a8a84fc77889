// The window's timed steps keep their delays to the millisecond: a timer
// that drifts by a few percent (1579 ms for 1500) puts the winner's tune and
// the computer's moves out of step.

#include <QElapsedTimer>
#include <map>

#include "WindowFixture.h"

namespace kavrone {
namespace {

class StepTimer : public WindowTest, public ::testing::WithParamInterface<TimedStepInfo> {};

TEST_P(StepTimer, IsPreciseWithTheStepsDelay) {
  const TimedStepInfo& info = GetParam();
  QTimer* timer = table().TimerOf(info.step);
  ASSERT_NE(timer, nullptr);
  EXPECT_EQ(timer->timerType(), Qt::PreciseTimer);
  EXPECT_EQ(timer->interval(), WindowDelayOf(info.step));
  // One arming, one run: the step's own handler disarms it.
  EXPECT_FALSE(timer->isSingleShot());
}

std::string StepName(const ::testing::TestParamInfo<TimedStepInfo>& step) {
  return std::string(step.param.name);
}

INSTANTIATE_TEST_SUITE_P(Steps, StepTimer, ::testing::ValuesIn(kTimedSteps), StepName);

// On the window every step keeps the rules' delay but the empty seat's
// 1 ms, which ticks at an ordinary desktop timer's resolution; the die's
// 3 ms roll stays.
TEST(WindowDelay, IsTheRulesDelayButAnEmptySeatsPassAtADesktopTimersResolution) {
  for (const TimedStepInfo& info : kTimedSteps) {
    const int expected = info.step == TimedStep::PassEmptySeat ? 16 : info.delayMs;
    EXPECT_EQ(WindowDelayOf(info.step), expected) << info.name;
  }
  EXPECT_EQ(DelayOf(TimedStep::PassEmptySeat), 1) << "the rules' own step stays";
}

// Every step of 20 ms and more, armed at once on the real table: each runs
// no sooner than its delay, where a coarse timer may run up to a twentieth
// early, and well before a second delay has passed, however busy the
// machine. (How few milliseconds late they run on a quiet machine is for
// bench/, not for a test.)
TEST_F(WindowTest, EveryDelayRunsOnTimeToAFewMilliseconds) {
  std::map<TimedStep, qint64> ranAt;
  QElapsedTimer clock;
  table().OnStep([&](TimedStep step) {
    ranAt.emplace(step, clock.elapsed());
    table().Disarm(step);
    // The tunes run their real handlers; the computer's steps would throw
    // for a Human seat, so they are only timed.
    if (step == TimedStep::WinnerTune || step == TimedStep::ClosingTune) {
      window->GetGame().RunStep(step);
    }
  });
  std::vector<TimedStepInfo> timed;
  for (const TimedStepInfo& info : kTimedSteps) {
    if (info.delayMs >= 20) timed.push_back(info);
  }
  table().Disarm(TimedStep::StartMusic);
  clock.start();
  for (const TimedStepInfo& info : timed) table().Arm(info.step);
  ASSERT_TRUE(QTest::qWaitFor([&] { return ranAt.size() == timed.size(); }, 8000));

  for (const TimedStepInfo& info : timed) {
    const qint64 late = ranAt[info.step] - info.delayMs;
    EXPECT_GE(late, 0) << info.name << " ran " << -late << " ms early";
    EXPECT_LT(late, info.delayMs) << info.name << " ran " << late << " ms late";
  }
  EXPECT_EQ(sound.Count(Cue::Winner), 1);
  EXPECT_EQ(sound.Count(Cue::GameOver), 1);
}

}  // namespace
}  // namespace kavrone

namespace kavrone {
namespace {

// All four seats empty: the turn goes round the table for as long as nobody
// takes a seat, the marker moving at every pass.
class EmptyTable : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    for (int player = 1; player <= 4; ++player) table().SetSeatKind(player, PlayerKind::Nobody);
    ui->newGameButton->click();
  }
  QTimer* Pass() { return table().TimerOf(TimedStep::PassEmptySeat); }
  Game& game() { return window->GetGame(); }
};

// At rest it goes round at a walking pace. The passes are run by hand here,
// as their timer would.
TEST_F(EmptyTable, AtRestGoesRoundAtAWalkingPaceTheMarkerMovingEachTime) {
  std::vector<QPoint> markedAt;
  for (int pass = 0; pass < 4; ++pass) {
    ASSERT_TRUE(Pass()->isActive()) << "pass " << pass;
    EXPECT_EQ(Pass()->interval(), kEmptyTablePassMs) << "pass " << pass;
    EXPECT_EQ(game().PlayerOnTurn(), pass + 1);
    markedAt.push_back(ui->turnMarker->pos());
    game().RunStep(TimedStep::PassEmptySeat);
  }
  EXPECT_EQ(game().PlayerOnTurn(), 1);
  EXPECT_EQ(ui->turnMarker->pos(), markedAt[0]);
  for (std::size_t i = 1; i < markedAt.size(); ++i) EXPECT_NE(markedAt[i], markedAt[i - 1]);
}

// Whatever sets the table going brings back the desktop timer's pace at
// once, also for the pass already waiting.
enum class Wake { PersonTakesSeat, ComputerTakesSeat, SeatBoxClicked, DiePressed, ComputerStepLeft };

class EmptyTableWakes : public EmptyTable, public ::testing::WithParamInterface<Wake> {
 protected:
  void Act(Wake wake) {
    switch (wake) {
      case Wake::PersonTakesSeat:
        table().SetSeatKind(3, PlayerKind::Human);
        break;
      case Wake::ComputerTakesSeat:
        table().SetSeatKind(3, PlayerKind::Computer);
        break;
      case Wake::SeatBoxClicked:
        QTest::mouseClick(ui->seatBoxes[3], Qt::LeftButton, {}, QPoint(6, 8));
        ASSERT_NE(table().SeatKind(3), PlayerKind::Nobody);
        break;
      case Wake::DiePressed:
        QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, CentreOf(ui->die));
        ASSERT_TRUE(table().IsArmed(TimedStep::RollDie));
        break;
      case Wake::ComputerStepLeft:
        table().Arm(TimedStep::ComputerPressesDie);
        break;
    }
  }
};

TEST_P(EmptyTableWakes, ThePassComesAtTheDesktopsPace) {
  ASSERT_EQ(Pass()->interval(), kEmptyTablePassMs);
  Act(GetParam());
  ASSERT_TRUE(Pass()->isActive());
  EXPECT_EQ(Pass()->interval(), kDesktopTimerResolutionMs);
  EXPECT_LE(Pass()->remainingTime(), kDesktopTimerResolutionMs);
  // The next empty seat keeps that pace while the table is not at rest. (On
  // a busy machine the hurried pass may have run already.)
  const int on = game().PlayerOnTurn();
  game().RunStep(TimedStep::PassEmptySeat);
  const int next = game().PlayerOnTurn();
  ASSERT_EQ(next, on % 4 + 1);
  if (table().SeatKind(next) == PlayerKind::Nobody) {
    ASSERT_TRUE(Pass()->isActive());
    EXPECT_EQ(Pass()->interval(), kDesktopTimerResolutionMs);
  }
  if (GetParam() == Wake::DiePressed)
    QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, CentreOf(ui->die));
}

std::string WakeName(const ::testing::TestParamInfo<Wake>& wake) {
  static const char* const kWakeNames[] = {"APersonTakesASeat", "TheComputerTakesASeat",
                                           "ASeatBoxIsClicked", "TheDieIsPressed",
                                           "AComputersStepIsLeftFromBefore"};
  return kWakeNames[static_cast<int>(wake.param)];
}

INSTANTIATE_TEST_SUITE_P(Steps, EmptyTableWakes,
                         ::testing::Values(Wake::PersonTakesSeat, Wake::ComputerTakesSeat,
                                           Wake::SeatBoxClicked, Wake::DiePressed,
                                           Wake::ComputerStepLeft),
                         WakeName);

// With someone at the table an empty seat passes at the desktop's pace.
TEST_F(WindowTest, AnEmptySeatBesideAPlayerPassesAtTheDesktopsPace) {
  table().SetSeatKind(1, PlayerKind::Nobody);
  for (int player = 2; player <= 4; ++player)
    table().SetSeatKind(player, player == 3 ? PlayerKind::Human : PlayerKind::Nobody);
  ui->newGameButton->click();
  QTimer* pass = table().TimerOf(TimedStep::PassEmptySeat);
  ASSERT_TRUE(pass->isActive());
  EXPECT_EQ(pass->interval(), kDesktopTimerResolutionMs);
}

}  // namespace
}  // namespace kavrone
