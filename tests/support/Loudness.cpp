/*
 * Measures how loud sound is. Samples pass through a shelf and a high pass, their squares are
 * averaged in short blocks, and the loudness figures are all worked out later from those block
 * averages, as sliding windows or as one gated value. Averages are taken over powers and turned
 * into decibels last, because decibels cannot be averaged directly. Separate functions find sample
 * peaks, peaks between samples and the loss through a high pass.
 */
#include "Loudness.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kavrone::testing {

namespace {

constexpr double kPi = std::numbers::pi;

// The K filter of BS.1770 from its analogue prototype, so that it holds at
// any rate: a +4 dB shelf above 1.7 kHz, then a high pass at 38 Hz.
Biquad KShelf(double rate) {
  return Biquad::HighShelf(rate, 1681.974450955533, 0.7071752369554196, 3.999843853973347);
}
Biquad KHighPass(double rate) {
  return Biquad::HighPass(rate, 38.13547087602444, 0.5003270373238773);
}

}  // namespace

// `a` is the square root of the shelf's gain: 4 dB gives about 1.259, and its square, 1.585, is
// reached at the top of the range while the lowest tones pass unchanged. Dividing by a0 matters
// because Run assumes a leading coefficient of 1.
Biquad Biquad::HighShelf(double rate, double hz, double q, double gainDb) {
  const double a = std::pow(10.0, gainDb / 40.0);
  const double w = 2 * kPi * hz / rate;
  const double alpha = std::sin(w) / (2 * q), c = std::cos(w), s = 2 * std::sqrt(a) * alpha;
  const double a0 = (a + 1) - (a - 1) * c + s;
  Biquad f;
  f.b0_ = a * ((a + 1) + (a - 1) * c + s) / a0;
  f.b1_ = -2 * a * ((a - 1) + (a + 1) * c) / a0;
  f.b2_ = a * ((a + 1) + (a - 1) * c - s) / a0;
  f.a1_ = 2 * ((a - 1) - (a + 1) * c) / a0;
  f.a2_ = ((a + 1) - (a - 1) * c - s) / a0;
  return f;
}

// The three b coefficients add up to zero, so a constant offset is removed entirely. The gain at
// `hz` itself equals q.
Biquad Biquad::HighPass(double rate, double hz, double q) {
  const double w = 2 * kPi * hz / rate;
  const double alpha = std::sin(w) / (2 * q), c = std::cos(w);
  const double a0 = 1 + alpha;
  Biquad f;
  f.b0_ = (1 + c) / 2 / a0;
  f.b1_ = -(1 + c) / a0;
  f.b2_ = (1 + c) / 2 / a0;
  f.a1_ = -2 * c / a0;
  f.a2_ = (1 - alpha) / a0;
  return f;
}

// Each side has filters of its own, since a filter remembers its last samples. The block length is
// rounded down, 220 frames at 22050 Hz, and the rate must be at least 100 for a block to hold a
// frame.
LoudnessMeter::LoudnessMeter(int rate)
    : shelf_{KShelf(rate), KShelf(rate)},
      highPass_{KHighPass(rate), KHighPass(rate)},
      blockFrames_(static_cast<std::size_t>(rate / 100)) {}

void LoudnessMeter::Add(double left, double right) {
  const double l = highPass_[0].Run(shelf_[0].Run(left));
  const double r = highPass_[1].Run(shelf_[1].Run(right));
  // The sides are added, not averaged, so the same sound on both counts 3 dB more than on one. A
  // block that is not yet full stays out of every result.
  blockPower_ += l * l + r * r;
  if (++inBlock_ == blockFrames_) {
    blocks_.push_back(blockPower_ / static_cast<double>(blockFrames_));
    blockPower_ = 0;
    inBlock_ = 0;
  }
}

void LoudnessMeter::Add(const std::vector<float>& left, const std::vector<float>& right) {
  // The filters and the block's sum in locals, which the compiler keeps in
  // registers: twenty minutes of sound go through here.
  Biquad shelfL = shelf_[0], shelfR = shelf_[1], passL = highPass_[0], passR = highPass_[1];
  double power = blockPower_;
  std::size_t inBlock = inBlock_;
  // The longer side's surplus is ignored.
  const std::size_t frames = std::min(left.size(), right.size());
  const float* l = left.data();
  const float* r = right.data();
  for (std::size_t i = 0; i < frames; ++i) {
    const double wl = passL.Run(shelfL.Run(l[i]));
    const double wr = passR.Run(shelfR.Run(r[i]));
    power += wl * wl + wr * wr;
    if (++inBlock == blockFrames_) {
      blocks_.push_back(power / static_cast<double>(blockFrames_));
      power = 0;
      inBlock = 0;
    }
  }
  // Written back so that the next call goes on in mid-block with the filters still ringing; a
  // sound may therefore be split between calls at any frame.
  shelf_[0] = shelfL;
  shelf_[1] = shelfR;
  highPass_[0] = passL;
  highPass_[1] = passR;
  blockPower_ = power;
  inBlock_ = inBlock;
}

// Keeps a running sum, adding the newest block and taking off the one that leaves. Nothing comes
// out before the first full window: 1000 blocks and a window of 300 give 701 values, and fewer
// than 300 give none.
std::vector<double> LoudnessMeter::Windows(std::size_t blocks) const {
  std::vector<double> out;
  double sum = 0;
  for (std::size_t i = 0; i < blocks_.size(); ++i) {
    sum += blocks_[i];
    if (i >= blocks) sum -= blocks_[i - blocks];
    if (i + 1 >= blocks) out.push_back(Lufs(sum / static_cast<double>(blocks)));
  }
  return out;
}

double LoudnessMeter::MomentaryMax() const {
  const auto m = Momentary();
  return m.empty() ? -INFINITY : *std::max_element(m.begin(), m.end());
}

double LoudnessMeter::Integrated() const {
  // Gating blocks of 400 ms, overlapping by three quarters.
  std::vector<double> gating;
  // The first gating block ends with the 40th short block, then one follows every 10. They are
  // kept as powers for the averaging below.
  double sum = 0;
  for (std::size_t i = 0; i < blocks_.size(); ++i) {
    sum += blocks_[i];
    if (i >= 40) sum -= blocks_[i - 40];
    if (i + 1 >= 40 && (i + 1) % 10 == 0) gating.push_back(sum / 40.0);
  }
  auto meanAbove = [&gating](double gateLufs) {
    double total = 0;
    std::size_t n = 0;
    for (double p : gating) {
      if (Lufs(p) > gateLufs) {
        total += p;
        ++n;
      }
    }
    return n ? total / static_cast<double>(n) : 0.0;
  };
  // The second gate follows from what passed the first: a mean of -20 LUFS sets it at -30. A mean
  // of -65 would set it at -75, so the maximum below keeps -70. If nothing passes, the result is
  // -INFINITY.
  const double relativeGate = Lufs(meanAbove(-70.0)) - 10.0;
  return Lufs(meanAbove(std::max(-70.0, relativeGate)));
}

// The test also catches a running sum that rounding has left slightly below zero, whose logarithm
// would be NaN.
double Lufs(double power) { return power > 0 ? -0.691 + 10 * std::log10(power) : -INFINITY; }

// Takes a copy because the search reorders it. With an even count the upper of the two middle
// values is returned: 3 for 1, 2, 3, 4.
double Median(std::vector<double> values) {
  if (values.empty()) return NAN;
  const auto middle = values.begin() + static_cast<long>(values.size() / 2);
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}

double SamplePeakDb(const std::vector<float>& left, const std::vector<float>& right) {
  float peak = 0;
  for (const auto* side : {&left, &right})
    for (float x : *side) peak = std::max(peak, std::fabs(x));
  return 20 * std::log10(peak);
}

double TruePeakDb(const std::vector<float>& left, const std::vector<float>& right) {
  // The three points between two samples from the 32 samples around them,
  // through a Hann-windowed sinc.
  constexpr int kHalf = 16;
  constexpr int kTaps = 2 * kHalf;
  // The points lie a quarter, a half and three quarters of the way to the next sample, so t is
  // never zero and the sinc needs no special case.
  double taps[3][kTaps];
  for (int phase = 1; phase <= 3; ++phase) {
    for (int j = -kHalf + 1; j <= kHalf; ++j) {
      const double t = j - phase / 4.0;
      const double sinc = std::sin(kPi * t) / (kPi * t);
      const double window = 0.5 + 0.5 * std::cos(kPi * t / (kHalf + 1));
      taps[phase - 1][j + kHalf - 1] = sinc * window;
    }
  }
  double peak = 0;
  for (const auto* side : {&left, &right}) {
    // Padded with silence at both ends, so that every point has its 32.
    std::vector<float> padded(side->size() + 2 * kTaps, 0.0f);
    std::copy(side->begin(), side->end(), padded.begin() + kTaps);
    const float* s = padded.data() + kTaps;
    const auto n = static_cast<long>(side->size());
    for (long i = 0; i < n; ++i) {
      peak = std::max(peak, static_cast<double>(std::fabs(s[i])));
      // Starts 15 samples before i, so that tap j + 15 meets sample i + j. The reads go from i -
      // 15 to i + 16, which the padding of 32 covers at both ends.
      const float* around = s + i - kHalf + 1;
      for (const auto& phase : taps) {
        double y = 0;
        for (int j = 0; j < kTaps; ++j) y += phase[j] * around[j];
        peak = std::max(peak, std::fabs(y));
      }
    }
  }
  return 20 * std::log10(peak);
}

// Two paths run side by side over the same input, each with its own K filters because their
// memories differ. Half the power left gives about -3 LU; a silent input gives NaN.
double HighPassChangeLu(const std::vector<float>& mono, int rate, double hz) {
  // Butterworth, as two sections.
  Biquad k1 = KShelf(rate), k2 = KHighPass(rate);
  Biquad hp[2] = {Biquad::HighPass(rate, hz, 0.5411961), Biquad::HighPass(rate, hz, 1.3065630)};
  Biquad k3 = KShelf(rate), k4 = KHighPass(rate);
  double whole = 0, high = 0;
  // Run on past the end, where the filters still ring.
  const std::size_t frames = mono.size() + static_cast<std::size_t>(rate / 2);
  for (std::size_t i = 0; i < frames; ++i) {
    const double x = i < mono.size() ? mono[i] : 0.0;
    const double w = k2.Run(k1.Run(x));
    const double h = k4.Run(k3.Run(hp[1].Run(hp[0].Run(x))));
    whole += w * w;
    high += h * h;
  }
  return 10 * std::log10(high / whole);
}

}  // namespace kavrone::testing
