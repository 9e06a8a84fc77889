// The rate the output mixes at: the cues' own highest rate, unless the
// user's OpenAL Soft configuration names one. Each case opens the output in
// a process of its own, as the library reads its configuration once.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "OpenAlSound.h"

namespace kavrone {
namespace {

using namespace std::chrono_literals;

struct RateCase {
  const char* what;
  const char* driver;
  const char* configuration;  // the [general] section of the user's file
  int rate;
};

void PrintTo(const RateCase& c, std::ostream* os) { *os << c.what; }

class MixRate : public ::testing::TestWithParam<RateCase> {};

// Exits 0 when the output mixes at the expected rate with the finest
// resampler, and says what it found otherwise.
[[noreturn]] void OpenAndCheck(const RateCase& c) {
  char path[] = "/tmp/kavrone-rate-XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) std::_Exit(2);
  const std::string wave = std::string(path) + ".wav";
  const std::string text =
      std::string("[general]\n") + c.configuration + "\n[wave]\nfile = " + wave + "\n";
  if (write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) std::_Exit(2);
  close(fd);
  setenv("ALSOFT_CONF", path, 1);
  setenv("ALSOFT_DRIVERS", c.driver, 1);
  int rate = -1;
  std::string resampler;
  {
    OpenAlSound sound;
    sound.WaitUntilLoaded(10s);
    rate = sound.MixRate();
    resampler = sound.ResamplerName();
  }
  unlink(path);
  unlink(wave.c_str());
  const bool sinc =
      resampler.find("Sinc") != std::string::npos || resampler.find("sinc") != std::string::npos;
  std::fprintf(stderr, "mixes at %d Hz through \"%s\"\n", rate, resampler.c_str());
  std::_Exit(rate == c.rate && sinc ? 0 : 1);
}

TEST_P(MixRate, IsTheCuesRateUnlessConfigured) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(OpenAndCheck(GetParam()), ::testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, MixRate,
    ::testing::Values(RateCase{"NullDevice", "null", "", 22050},
                      RateCase{"FileWriter", "wave", "", 22050},
                      RateCase{"ConfiguredRateWins", "null", "frequency = 44100", 44100},
                      RateCase{"ConfiguredLowRateWins", "null", "frequency = 11025", 11025}),
    [](const auto& param) { return std::string(param.param.what); });

}  // namespace
}  // namespace kavrone
