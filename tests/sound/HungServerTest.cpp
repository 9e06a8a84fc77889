// A sound server that takes the connection and never answers: the game
// must not notice. Runs in a process of its own, whose sound goes to that
// server alone.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "EndProcess.h"
#include "FakeSoundServer.h"
#include "OpenAlSound.h"

namespace kavrone {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

testing::FakeSoundServer* server = nullptr;

// Waits, briefly, until a loading thread has reached the server: from then
// on it waits for an answer that never comes, and any later one waits
// behind it.
void WaitForTheConnection() {
  const auto deadline = Clock::now() + 10s;
  while (server->Connections() == 0 && Clock::now() < deadline) std::this_thread::sleep_for(5ms);
  ASSERT_GT(server->Connections(), 0) << "the output never asked the server";
}

struct CallCase {
  const char* what;
  std::function<void(OpenAlSound&)> call;
};

void PrintTo(const CallCase& c, std::ostream* os) { *os << c.what; }

class HungServer : public ::testing::TestWithParam<CallCase> {};

TEST_P(HungServer, CallReturnsAtOnce) {
  OpenAlSound sound;
  WaitForTheConnection();
  for (int i = 0; i < 3; ++i) {
    const auto start = Clock::now();
    GetParam().call(sound);
    // A call that waited for the server would wait as long as it hangs.
    EXPECT_LT(Clock::now() - start, 1s) << "call " << i;
  }
  EXPECT_FALSE(sound.IsOpen()) << "the server answered after all";
}

INSTANTIATE_TEST_SUITE_P(
    Calls, HungServer,
    ::testing::Values(
        CallCase{"StartTheMusic", [](OpenAlSound& s) { s.PlayCue(Cue::Music); }},
        CallCase{"StartAnEffect", [](OpenAlSound& s) { s.PlayCue(Cue::Entry); }},
        CallCase{"MoveTheEffectsSlider", [](OpenAlSound& s) { ApplyEffectsSlider(s, 40); }},
        CallCase{"MoveTheMusicSlider", [](OpenAlSound& s) { ApplyMusicSlider(s, 30); }},
        CallCase{"Mute", [](OpenAlSound& s) { s.SetMuted(true); }},
        CallCase{"AskTheLevel", [](OpenAlSound& s) { (void)s.CueLevel(Cue::Music); }},
        CallCase{"AskWhatSounds", [](OpenAlSound& s) { (void)s.SoundingGains(Cue::Six); }}),
    [](const auto& param) { return std::string(param.param.what); });

TEST(HungServerLevels, AreKeptWhileItHangs) {
  OpenAlSound sound;
  ApplyEffectsSlider(sound, 40);
  ApplyMusicSlider(sound, 30);
  EXPECT_EQ(sound.CueLevel(Cue::Music), -1500);
  for (int cue = 1; cue <= 10; ++cue)
    EXPECT_EQ(sound.CueLevel(static_cast<Cue>(cue)), -2000) << cue;
}

// Quitting does not wait for the server; nor does the end of this process,
// which leaves the loading threads of every case here waiting on it.
TEST(HungServerQuit, IsInstant) {
  auto sound = std::make_unique<OpenAlSound>();
  sound->PlayCue(Cue::Music);
  WaitForTheConnection();
  const auto start = Clock::now();
  sound.reset();
  EXPECT_LT(Clock::now() - start, 1s);
}

// The game's own messages still reach the terminal while the device opens,
// and no copy of the terminal is left for a child to inherit.
TEST(HungServerTerminal, StandardErrorStaysWhereItWas) {
  struct stat before {};
  ASSERT_EQ(fstat(2, &before), 0);
  OpenAlSound sound;
  WaitForTheConnection();
  struct stat during {};
  ASSERT_EQ(fstat(2, &during), 0);
  EXPECT_EQ(during.st_dev, before.st_dev);
  EXPECT_EQ(during.st_ino, before.st_ino);
  EXPECT_EQ(during.st_rdev, before.st_rdev);
}

}  // namespace
}  // namespace kavrone

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Before any thread starts and before the library reads its settings.
  // Like a hung server, it stays silent to the very end of this process,
  // which ends with the loading threads of every case still waiting on it,
  // inside the sound library: without the libraries' teardown. (Closed
  // earlier, it would wake them.)
  kavrone::server = new kavrone::testing::FakeSoundServer;
  setenv("ALSOFT_DRIVERS", "pulse", 1);
  setenv("PULSE_SERVER", kavrone::server->Address().c_str(), 1);
  setenv("ALSOFT_CONF", "/dev/null", 1);
  const int status = RUN_ALL_TESTS();
  kavrone::server->RemoveFiles();
  kavrone::EndProcess(status, std::chrono::milliseconds(0));
}
