#pragma once

#include <cstddef>
#include <vector>

namespace kavrone::testing {

// One second-order filter section.
class Biquad {
 public:
  static Biquad HighShelf(double rate, double hz, double q, double gainDb);
  static Biquad HighPass(double rate, double hz, double q);
  double Run(double x) {
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
  }

 private:
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Loudness as a listener hears it, after ITU-R BS.1770 and EBU R128: each
// channel weighted by the K filter (a shelf for the head, a high pass for
// the ear), the channels' powers summed, kept in blocks of 10 ms.
class LoudnessMeter {
 public:
  explicit LoudnessMeter(int rate);

  void Add(double left, double right);
  void Add(const std::vector<float>& left, const std::vector<float>& right);

  // The whole, gated: blocks of 400 ms every 100 ms, those under -70 LUFS
  // left out, then those more than 10 LU under the rest. LUFS.
  double Integrated() const;
  // Every 10 ms, the loudness of the 400 ms (momentary) or 3 s (short-term)
  // up to there, in LUFS; the first full window is the first value.
  std::vector<double> Momentary() const { return Windows(40); }
  std::vector<double> ShortTerm() const { return Windows(300); }
  double MomentaryMax() const;

 private:
  std::vector<double> Windows(std::size_t blocks) const;

  Biquad shelf_[2], highPass_[2];
  std::size_t blockFrames_;
  std::size_t inBlock_ = 0;
  double blockPower_ = 0;
  std::vector<double> blocks_;  // mean weighted power of each 10 ms
};

// LUFS of a mean weighted power.
double Lufs(double power);

// The median of some values.
double Median(std::vector<double> values);

// The loudest sample, in dBFS.
double SamplePeakDb(const std::vector<float>& left, const std::vector<float>& right);
// The loudest point between the samples as well, as a sound card's
// converter draws the curve through them: four times oversampled. dBTP.
double TruePeakDb(const std::vector<float>& left, const std::vector<float>& right);

// How much a sound loses on a laptop's small speakers, which give nothing
// much below 400 Hz: its K-weighted energy through a fourth-order high pass
// at `hz` against its energy as it is, in LU (negative: a loss).
double HighPassChangeLu(const std::vector<float>& mono, int rate, double hz);

}  // namespace kavrone::testing
