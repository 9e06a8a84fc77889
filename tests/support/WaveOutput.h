#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <vector>

namespace kavrone::testing {

// Sends the sound output of this process into a wave file, through OpenAL
// Soft's file-writer backend: 22050 Hz stereo float, no limiter, no dither,
// so that a voice at its own rate comes out as its samples times its gain.
// Must run before the first device of the process opens; every test that
// opens one calls it first. Returns the file the device writes.
const std::filesystem::path& UseWaveOutput();
// The same with the output's samples chosen: float (unclamped, the mix as it
// is) or 16-bit (as a sound card takes it). The first choice of a process
// holds; false when an earlier one differs.
enum class OutputSamples { Float, Int16 };
bool UseWaveOutput(OutputSamples samples);
// The same with the output's limiter as the game sets it, instead of off.
bool UseWaveOutputWithTheGamesLimiter();
// Whether this process has sent its output into a wave file: then its
// settings hold for every output of the process, an offline one's too.
bool UsingWaveOutput();

constexpr int kOutputRate = 22050;

// Long enough for an output device to open and load on a loaded machine.
constexpr std::chrono::milliseconds kOpening{10000};

// Holds an output device back from opening until Open(), so that a test
// can act while it is not ready. Hand Hold() to the OpenAlSound.
class Gate {
 public:
  std::function<void()> Hold() const {
    return [opened = opened_] { opened.wait(); };
  }
  void Open() {
    std::call_once(once_, [this] { open_.set_value(); });
  }

 private:
  std::promise<void> open_;
  std::shared_future<void> opened_ = open_.get_future().share();
  std::once_flag once_;
};

// The frames a device wrote, by channel (left, right); read after the Sound
// is gone, when the file is complete.
struct Output {
  std::vector<float> left, right;
};
Output ReadOutput();

// The samples of one channel of a built-in sound, scaled to -1..1; their
// rate and bits per sample.
std::vector<float> CueSamples(int cue, int channel = 0);
int CueRate(int cue);
int CueBits(int cue);

// Where `part` best matches inside `out` (least squares, searched from
// `from`), with its gain there and the remaining error relative to it.
struct Match {
  std::size_t at = 0;
  double gain = 0.0;
  double relativeError = 1.0;
};
Match FindIn(const std::vector<float>& out, const std::vector<float>& part, std::size_t from = 0);

// The share of a sound's energy that lies between two frequencies, in
// decibels (0 for all of it), from its spectrum in Hann-windowed blocks.
double BandShareDb(const std::vector<float>& samples, int rate, double lowHz, double highHz);

}  // namespace kavrone::testing
