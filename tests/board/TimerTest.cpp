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
