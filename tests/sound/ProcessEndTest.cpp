// A process that opened a sound output ends only once no loading thread is
// left inside the sound library, or without the libraries' teardown, which
// would pull the library's state from under a thread a hung server holds.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

#include "EndProcess.h"
#include "OpenAlSound.h"
#include "WaveOutput.h"

namespace kavrone {
namespace {

using namespace std::chrono_literals;

TEST(LoadingThreads, AreSeenRunningUntilTheirOpeningEnds) {
  testing::UseWaveOutput();
  testing::Gate gate;
  OpenAlSound sound(nullptr, gate.Hold());
  EXPECT_FALSE(OpenAlSound::LoadingThreadsEnded(0ms));
  EXPECT_FALSE(OpenAlSound::LoadingThreadsEnded(50ms)) << "waited for, it is still held";
  gate.Open();
  EXPECT_TRUE(OpenAlSound::LoadingThreadsEnded(testing::kOpening));
  EXPECT_TRUE(sound.IsOpen());
}

// The end the process takes shows in its exit status: the teardown, were it
// to run, would end it with 99 instead.
[[noreturn]] void EndWithTheOpeningHeld(bool releasedFirst) {
  testing::UseWaveOutput();
  std::atexit([] { _exit(99); });
  testing::Gate gate;
  OpenAlSound sound(nullptr, gate.Hold());
  if (releasedFirst) gate.Open();
  EndProcess(7, releasedFirst ? testing::kOpening : 0ms);
}

TEST(EndProcess, WithAnOutputStillOpeningSkipsTheTeardown) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(EndWithTheOpeningHeld(false), ::testing::ExitedWithCode(7), "");
}

TEST(EndProcess, OnceTheOpeningEndedRunsTheTeardown) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(EndWithTheOpeningHeld(true), ::testing::ExitedWithCode(99), "");
}

}  // namespace
}  // namespace kavrone
