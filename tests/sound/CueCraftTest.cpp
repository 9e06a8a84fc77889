// How the built-in sounds are made: dither under their quiet tails, and
// short, soft cues for what happens often or after a mistake.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "WaveOutput.h"

namespace kavrone {
namespace {

// The 8-bit cues and their rates.
struct EightBit {
  int cue;
  int rate;
};
constexpr EightBit kEightBit[] = {{2, 22050}, {4, 11025}, {5, 22050}, {6, 11025},
                                  {7, 11025}, {8, 11025}, {9, 11025}, {10, 11025}};

// Wherever a cue has faded to within two steps of silence, its samples still
// move like dithered noise (a mean squared step of about half a step
// squared) instead of standing still on a staircase or on silence.
TEST(CueCraft, EightBitTailsCarryDither) {
  int quietWindows = 0;
  for (const auto& [cue, rate] : kEightBit) {
    std::vector<double> s;
    for (float x : testing::CueSamples(cue)) s.push_back(static_cast<double>(x) * 128.0);
    const auto loudest = static_cast<std::size_t>(
        std::max_element(s.begin(), s.end(), [](double a, double b) {
          return std::fabs(a) < std::fabs(b);
        }) -
        s.begin());
    std::size_t end = s.size();
    while (end > 0 && s[end - 1] == 0.0) --end;
    const auto window = static_cast<std::size_t>(rate / 100);
    for (std::size_t at = loudest; at + window <= end; at += window) {
      double power = 0.0, step = 0.0;
      for (std::size_t i = at; i < at + window; ++i) {
        power += s[i] * s[i];
        if (i > at) step += (s[i] - s[i - 1]) * (s[i] - s[i - 1]);
      }
      if (power / static_cast<double>(window) >= 4.0) continue;
      ++quietWindows;
      EXPECT_GE(step / static_cast<double>(window - 1), 0.25)
          << "cue " << cue << " at " << static_cast<double>(at) / rate << " s";
    }
  }
  EXPECT_GT(quietWindows, 20) << "the tails were not found";
}

double Energy(const std::vector<float>& s) {
  double e = 0.0;
  for (float x : s) e += static_cast<double>(x) * x;
  return e;
}

// The seconds until the last sample louder than a hundredth of full scale.
double Sounding(const std::vector<float>& s, int rate) {
  std::size_t last = 0;
  for (std::size_t i = 0; i < s.size(); ++i)
    if (std::fabs(s[i]) > 0.01f) last = i;
  return static_cast<double>(last) / rate;
}

// What is heard often, or after a mistake, is short and quieter than the
// six; the rest of its file is silence.
TEST(CueCraft, FrequentCuesAreShortAndSofterThanTheSix) {
  const double six = Energy(testing::CueSamples(5));
  struct Frequent {
    int cue;
    int rate;
  } const cues[] = {{2, 22050}, {3, 22050}, {9, 11025}};
  for (const auto& [cue, rate] : cues) {
    const auto s = testing::CueSamples(cue);
    EXPECT_LT(Sounding(s, rate), 0.16) << "cue " << cue;
    EXPECT_LT(Energy(s), six) << "cue " << cue;
  }
}

}  // namespace
}  // namespace kavrone
