// Levels, the two sliders and the voices of the cues.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "OpenAlSound.h"
#include "WaveOutput.h"

namespace kavrone {
namespace {

struct LevelCase {
  int level;
  double amplitude;
};

void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.level; }

class LevelTest : public ::testing::TestWithParam<LevelCase> {};

TEST_P(LevelTest, HundredthsOfADecibelToAmplitude) {
  EXPECT_NEAR(LevelToAmplitude(GetParam().level), GetParam().amplitude, 0.0005);
}

INSTANTIATE_TEST_SUITE_P(Table, LevelTest,
                         ::testing::Values(LevelCase{0, 1.0}, LevelCase{-1500, 0.1778},
                                           LevelCase{-5000, 0.00316}, LevelCase{-10000, 0.0},
                                           LevelCase{-9999, 0.0000101}));

TEST(Level, BottomOfTheScaleIsExactSilence) { EXPECT_EQ(LevelToAmplitude(-10000), 0.0); }

// Every test with an output device writes it into a wave file.
class WithDevice : public ::testing::Test {
 protected:
  void SetUp() override { testing::UseWaveOutput(); }
};

using Slider = WithDevice;

TEST_F(Slider, EffectsSliderSetsCuesOneToTenAndPlaysTheSample) {
  OpenAlSound sound;
  ASSERT_TRUE(sound.WaitUntilLoaded(testing::kOpening));
  sound.SetCueLevel(Cue::Music, -1500);
  for (int position : {0, 30, 200, 30}) {
    ApplyEffectsSlider(sound, position);
    for (int cue = 1; cue <= 10; ++cue)
      EXPECT_EQ(sound.CueLevel(static_cast<Cue>(cue)), -50 * position) << cue;
    EXPECT_EQ(sound.CueLevel(Cue::Music), -1500);
  }
  // Each change sounded cue 5 as a new voice at the level of that moment.
  auto gains = sound.SoundingGains(Cue::Six);
  std::sort(gains.begin(), gains.end());
  ASSERT_EQ(gains.size(), 4u);
  EXPECT_FLOAT_EQ(gains[0], 0.0f);
  EXPECT_NEAR(gains[1], 0.1778, 0.001);
  EXPECT_NEAR(gains[2], 0.1778, 0.001);
  EXPECT_FLOAT_EQ(gains[3], 1.0f);
  for (int cue : {1, 2, 3, 4, 6, 7, 8, 9, 10})
    EXPECT_TRUE(sound.SoundingGains(static_cast<Cue>(cue)).empty()) << cue;
}

TEST_F(Slider, MusicSliderSetsOnlyTheMusic) {
  OpenAlSound sound;
  ASSERT_TRUE(sound.WaitUntilLoaded(testing::kOpening));
  sound.PlayCue(Cue::Music);
  ApplyMusicSlider(sound, 100);
  EXPECT_EQ(sound.CueLevel(Cue::Music), -5000);
  for (int cue = 1; cue <= 10; ++cue) EXPECT_EQ(sound.CueLevel(static_cast<Cue>(cue)), 0) << cue;
  for (int cue = 1; cue <= 10; ++cue)
    EXPECT_TRUE(sound.SoundingGains(static_cast<Cue>(cue)).empty()) << cue;
  // The sounding music follows at once.
  ASSERT_EQ(sound.SoundingGains(Cue::Music).size(), 1u);
  EXPECT_NEAR(sound.SoundingGains(Cue::Music)[0], 0.00316, 0.0001);
}

using Voices = WithDevice;

// A quickly dragged slider or quick clicks: far more voices than the
// output's usual number of sources, every one of them sounding.
TEST_F(Voices, ManyVoicesOfOneCueAllSound) {
  OpenAlSound sound;
  ASSERT_TRUE(sound.WaitUntilLoaded(testing::kOpening));
  for (int i = 0; i < 300; ++i) sound.PlayCue(Cue::Refused);
  EXPECT_EQ(sound.SoundingGains(Cue::Refused).size(), 300u);
}

TEST_F(Voices, MusicNeverHasMoreThanOneVoice) {
  OpenAlSound sound;
  ASSERT_TRUE(sound.WaitUntilLoaded(testing::kOpening));
  for (int i = 0; i < 3; ++i) sound.PlayCue(Cue::Music);
  EXPECT_EQ(sound.SoundingGains(Cue::Music).size(), 1u);
}

TEST_F(Voices, SoundingEffectKeepsItsLevelAndTheNextTakesTheNew) {
  OpenAlSound sound;
  ASSERT_TRUE(sound.WaitUntilLoaded(testing::kOpening));
  sound.PlayCue(Cue::Winner);
  sound.SetCueLevel(Cue::Winner, -1500);
  sound.PlayCue(Cue::Winner);
  auto gains = sound.SoundingGains(Cue::Winner);
  std::sort(gains.begin(), gains.end());
  ASSERT_EQ(gains.size(), 2u);
  EXPECT_NEAR(gains[0], 0.1778, 0.001);
  EXPECT_FLOAT_EQ(gains[1], 1.0f);
}

// While the device opens, the game must not notice: every call returns at
// once, levels and muting are kept for later, the music waits for the
// device, and an effect of this moment is dropped rather than sounding late.
struct CallCase {
  const char* what;
  std::function<void(OpenAlSound&)> call;
};

void PrintTo(const CallCase& c, std::ostream* os) { *os << c.what; }

class WhileOpening : public ::testing::TestWithParam<CallCase> {
 protected:
  void SetUp() override { testing::UseWaveOutput(); }
};

TEST_P(WhileOpening, CallReturnsAtOnce) {
  using Clock = std::chrono::steady_clock;
  testing::Gate gate;
  OpenAlSound sound(nullptr, gate.Hold());
  // Should the call wait for the device, the gate opens after three
  // seconds and the call is seen to have waited; once the calls are done,
  // the watch ends at once.
  std::promise<void> callsDone;
  std::thread watchdog([&gate, done = callsDone.get_future()] {
    done.wait_for(std::chrono::seconds(3));
    gate.Open();
  });
  const auto start = Clock::now();
  for (int i = 0; i < 3; ++i) GetParam().call(sound);
  const auto took = Clock::now() - start;
  const bool ready = sound.IsOpen();
  callsDone.set_value();
  watchdog.join();
  // The output ends its opening before the test does: the program must not
  // end while the loading thread is still inside the sound library.
  sound.WaitUntilLoaded(testing::kOpening);
  EXPECT_LT(took, std::chrono::milliseconds(500));
  EXPECT_FALSE(ready);
}

INSTANTIATE_TEST_SUITE_P(
    Calls, WhileOpening,
    ::testing::Values(
        CallCase{"StartTheMusic", [](OpenAlSound& s) { s.PlayCue(Cue::Music); }},
        CallCase{"StartAnEffect", [](OpenAlSound& s) { s.PlayCue(Cue::Capture); }},
        CallCase{"SetTheMusicsLevel", [](OpenAlSound& s) { s.SetCueLevel(Cue::Music, -700); }},
        CallCase{"MoveTheEffectsSlider", [](OpenAlSound& s) { ApplyEffectsSlider(s, 20); }},
        CallCase{"MoveTheMusicSlider", [](OpenAlSound& s) { ApplyMusicSlider(s, 30); }},
        CallCase{"Mute", [](OpenAlSound& s) { s.SetMuted(true); }},
        CallCase{"AskWhatSounds", [](OpenAlSound& s) { (void)s.SoundingGains(Cue::Music); }},
        CallCase{"SeekTheMusic", [](OpenAlSound& s) { s.SeekMusic(5.0); }},
        CallCase{"AskTheLevel", [](OpenAlSound& s) { (void)s.CueLevel(Cue::Six); }}),
    [](const auto& param) { return std::string(param.param.what); });

TEST(WhenReady, TakesTheMusicAndLevelsAskedMeanwhileAndDropsTheEffects) {
  testing::UseWaveOutput();
  testing::Gate gate;
  OpenAlSound sound(nullptr, gate.Hold());
  sound.PlayCue(Cue::Music);
  ApplyMusicSlider(sound, 30);
  ApplyEffectsSlider(sound, 10);  // and its sample, cue 5
  sound.PlayCue(Cue::Refused);
  EXPECT_EQ(sound.CueLevel(Cue::Music), -1500);
  EXPECT_EQ(sound.CueLevel(Cue::Refused), -500);
  gate.Open();
  ASSERT_TRUE(sound.WaitUntilLoaded(testing::kOpening));
  const auto music = sound.SoundingGains(Cue::Music);
  ASSERT_EQ(music.size(), 1u);
  EXPECT_NEAR(music[0], 0.1778, 0.001);
  EXPECT_TRUE(sound.SoundingGains(Cue::Six).empty());
  EXPECT_TRUE(sound.SoundingGains(Cue::Refused).empty());
  // Later starts sound at the levels set meanwhile.
  sound.PlayCue(Cue::Refused);
  const auto refused = sound.SoundingGains(Cue::Refused);
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_NEAR(refused[0], 0.5623, 0.001);
}

// Quitting while the device still opens does not wait for it; the loading
// thread closes the device itself once it has opened, and ends.
TEST(WhenReady, QuitDoesNotWaitAndTheLateDeviceIsClosed) {
  using Clock = std::chrono::steady_clock;
  testing::UseWaveOutput();
  testing::Gate gate;
  auto token = std::make_shared<int>(0);
  const std::weak_ptr<int> loaderAlive = token;
  const auto start = Clock::now();
  {
    OpenAlSound sound(nullptr, [hold = gate.Hold(), token = std::move(token)] { hold(); });
    sound.PlayCue(Cue::Music);
  }
  EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(200));
  gate.Open();
  const auto deadline = Clock::now() + testing::kOpening;
  while (!loaderAlive.expired() && Clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(loaderAlive.expired()) << "the loading thread did not end";
  // The output is free again for the next one.
  OpenAlSound next;
  EXPECT_TRUE(next.WaitUntilLoaded(testing::kOpening));
}

// The tasks of this process, each with its timer slack in nanoseconds.
std::map<std::string, long> TimerSlacks() {
  std::map<std::string, long> slacks;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    const std::string id = task.path().filename().string();
    std::ifstream file("/proc/" + id + "/timerslack_ns");
    long slack = 0;
    if (file >> slack) slacks[id] = slack;
  }
  return slacks;
}

// The threads of the output may wake up to 10 ms late, so that the system
// wakes them together with other work; the game's own threads keep theirs.
using Threads = WithDevice;

TEST_F(Threads, TheOutputsOwnMayWakeUpToTenMillisecondsLate) {
  const auto before = TimerSlacks();
  OpenAlSound sound;
  ASSERT_TRUE(sound.WaitUntilLoaded(testing::kOpening));
  sound.PlayCue(Cue::Music);
  int started = 0;
  for (const auto& [task, slack] : TimerSlacks()) {
    const auto old = before.find(task);
    if (old != before.end()) {
      EXPECT_EQ(slack, old->second) << "a thread of the game's own, " << task;
    } else {
      EXPECT_EQ(slack, 10'000'000) << "a thread of the output, " << task;
      ++started;
    }
  }
  EXPECT_GE(started, 2) << "the mixing and the music's streaming threads";
}

using NoDevice = WithDevice;

TEST_F(NoDevice, EveryCallReturnsAndLevelsAreStored) {
  OpenAlSound sound("no such device");
  EXPECT_FALSE(sound.WaitUntilLoaded(testing::kOpening));
  for (int cue = 0; cue <= 10; ++cue) {
    sound.PlayCue(static_cast<Cue>(cue));
    sound.SetCueLevel(static_cast<Cue>(cue), -100 * cue);
  }
  ApplyEffectsSlider(sound, 40);
  ApplyMusicSlider(sound, 60);
  sound.SetMuted(true);
  sound.SeekMusic(10.0);
  EXPECT_EQ(sound.CueLevel(Cue::Music), -3000);
  for (int cue = 1; cue <= 10; ++cue) {
    EXPECT_EQ(sound.CueLevel(static_cast<Cue>(cue)), -2000);
    EXPECT_TRUE(sound.SoundingGains(static_cast<Cue>(cue)).empty());
  }
}

}  // namespace
}  // namespace kavrone
