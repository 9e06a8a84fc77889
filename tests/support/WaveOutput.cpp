/*
 * Sends this process's OpenAL Soft output into a wave file and measures what was written.
 * UseWaveOutput writes the library's configuration once, from flags its two wrappers set just
 * before calling it, so the first call fixes the settings. ReadOutput turns the finished file into
 * floats, and CueSamples brings a built-in sound to the same scale, so that FindIn can look for
 * one inside the other. BandShareDb judges samples by their spectrum instead, through Fft.
 */
#include "WaveOutput.h"

#include <QFile>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <numbers>
#include <stdexcept>

#include "Cues.h"
#include "Wave.h"

namespace kavrone::testing {

namespace {

// Goes from the highest byte down: 10 02 00 00 gives 0x210, or 528. The unsigned cast keeps bytes
// above 7F from spreading their sign. The caller makes sure that four bytes are there.
std::uint32_t Le32(const std::string& b, std::size_t at) {
  std::uint32_t v = 0;
  for (std::size_t i = 4; i-- > 0;) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
  return v;
}

}  // namespace

namespace {
// The first two are requests, read when the configuration is written; the last two record what was
// done then.
OutputSamples chosenSamples = OutputSamples::Float;
bool gamesLimiter = false;
bool writtenWithTheGamesLimiter = false;
bool waveOutputInUse = false;
}  // namespace

bool UsingWaveOutput() { return waveOutputInUse; }

bool UseWaveOutput(OutputSamples samples) {
  // Set by the first call only, so a later call with other samples changes nothing and returns
  // false.
  static const OutputSamples first = samples;
  chosenSamples = first;
  UseWaveOutput();
  return first == samples;
}

bool UseWaveOutputWithTheGamesLimiter() {
  // Has an effect only while no configuration is written; the result tells whether the one in use
  // was written with this flag.
  gamesLimiter = true;
  UseWaveOutput();
  return writtenWithTheGamesLimiter;
}

const std::filesystem::path& UseWaveOutput() {
  // Runs once for the process; if it throws, the next call tries again.
  static const std::filesystem::path file = [] {
    char pattern[] = "/tmp/kavrone-sound-XXXXXX";
    // mkdtemp fills in the X's in place, so the pattern must be a writable array and afterwards
    // holds the folder's name.
    if (!mkdtemp(pattern)) throw std::runtime_error("no temporary folder");
    const std::filesystem::path dir = pattern;
    const auto out = dir / "out.wav";
    std::ofstream conf(dir / "alsoft.conf");
    writtenWithTheGamesLimiter = gamesLimiter;
    waveOutputInUse = true;
    // For the game's limiter the output-limiter key is left out, so this configuration does not
    // decide it.
    conf << "[general]\n"
            "drivers = wave\n"
            "frequency = "
         << kOutputRate
         << "\n"
            "channels = stereo\n"
            "sample-type = "
         << (chosenSamples == OutputSamples::Float ? "float32" : "int16") << "\n"
         << (gamesLimiter ? "" : "output-limiter = false\n")
         << "dither = false\n"
            "period_size = 256\n"
            "[wave]\n"
            "file = "
         << out.string() << "\n";
    conf.close();
    // The folder goes when the test program ends.
    static const std::filesystem::path folder = dir;
    // atexit takes a plain function, so the lambda captures nothing and reaches the folder through
    // the static. That was built before this registration and so is destroyed only after the
    // handler has run.
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(folder, ignored);
    });
    // The 1 replaces a value inherited from the environment.
    setenv("ALSOFT_CONF", (dir / "alsoft.conf").c_str(), 1);
    setenv("ALSOFT_DRIVERS", "wave", 1);
    return out;
  }();
  return file;
}

Output ReadOutput() {
  std::ifstream in(UseWaveOutput(), std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Output out;
  // Skips the RIFF tag, the file size and the WAVE tag; chunks follow, each with a four-byte id
  // and a four-byte size.
  std::size_t at = 12;
  int channels = 2, bits = 32;
  while (at + 8 <= bytes.size()) {
    const std::string id = bytes.substr(at, 4);
    const std::size_t size = Le32(bytes, at + 4);
    if (id == "fmt ") {
      channels = static_cast<unsigned char>(bytes[at + 10]);
      bits = static_cast<unsigned char>(bytes[at + 22]);
    } else if (id == "data") {
      // The writer fills in the size when it closes; read to the end anyway.
      const std::size_t begin = at + 8;
      const std::size_t frame = static_cast<std::size_t>(channels * bits / 8);
      if ((bits != 32 && bits != 16) || channels != 2)
        throw std::runtime_error("unexpected output format");
      // Steps by whole frames, 8 bytes for float and 4 for 16-bit stereo; a cut-off frame at the
      // end is dropped.
      for (std::size_t p = begin; p + frame <= bytes.size(); p += frame) {
        float l = 0, r = 0;
        if (bits == 32) {
          std::memcpy(&l, bytes.data() + p, 4);
          std::memcpy(&r, bytes.data() + p + 4, 4);
        } else {
          std::int16_t il = 0, ir = 0;
          std::memcpy(&il, bytes.data() + p, 2);
          std::memcpy(&ir, bytes.data() + p + 2, 2);
          l = static_cast<float>(il) / 32768.0f;
          r = static_cast<float>(ir) / 32768.0f;
        }
        out.left.push_back(l);
        out.right.push_back(r);
      }
      break;
    }
    // Chunks are padded to an even length: a size of 17 moves on by 8 + 17 + 1 = 26.
    at += 8 + size + (size & 1);
  }
  return out;
}

namespace {

QByteArray CueFile(int cue) {
  QFile file(QStringLiteral(":/sounds/%1.wav")
                 .arg(QLatin1String(kCueNames[static_cast<std::size_t>(cue)])));
  if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("missing sound");
  return file.readAll();
}

WaveData Parsed(const QByteArray& bytes) {
  const auto wave =
      ParseWave(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  if (!wave) throw std::runtime_error("bad sound");
  return *wave;
}

}  // namespace

std::vector<float> CueSamples(int cue, int channel) {
  const QByteArray bytes = CueFile(cue);
  const WaveData wave = Parsed(bytes);
  std::vector<float> samples;
  const auto& s = wave.samples;
  const std::size_t width = static_cast<std::size_t>(wave.bitsPerSample / 8);
  const std::size_t frame = width * static_cast<std::size_t>(wave.channels);
  // Starts at the channel's place in the first frame: channel 1 of 16-bit stereo starts at byte 2
  // and steps by 4. The channel must be below wave.channels.
  for (std::size_t p = static_cast<std::size_t>(channel) * width; p + width <= s.size();
       p += frame) {
    if (width == 1) {
      // 8-bit wave samples are unsigned around 128, so 0 becomes -1 and 128 becomes 0.
      samples.push_back(static_cast<float>(static_cast<unsigned char>(s[p]) - 128) / 128.0f);
    } else {
      const auto v = static_cast<std::int16_t>(static_cast<unsigned char>(s[p]) |
                                               (static_cast<unsigned char>(s[p + 1]) << 8));
      samples.push_back(static_cast<float>(v) / 32768.0f);
    }
  }
  return samples;
}

int CueRate(int cue) { return Parsed(CueFile(cue)).sampleRate; }

int CueBits(int cue) { return Parsed(CueFile(cue)).bitsPerSample; }

Match FindIn(const std::vector<float>& out, const std::vector<float>& part, std::size_t from) {
  // Find the place with a short probe from where the part is loud, then
  // measure the whole part there.
  std::size_t start = 0;
  while (start < part.size() && std::fabs(part[start]) < 0.01f) ++start;
  // A part with no sample of 0.01 or more leaves an empty probe; every place is then skipped and
  // the default Match comes back.
  const std::size_t probe = std::min<std::size_t>(512, part.size() - start);
  Match best;
  double bestError = INFINITY;
  for (std::size_t at = from; at + part.size() <= out.size(); ++at) {
    double xy = 0, xx = 0, yy = 0;
    for (std::size_t i = start; i < start + probe; ++i) {
      xy += double{part[i]} * out[at + i];
      xx += double{part[i]} * part[i];
      yy += double{out[at + i]} * out[at + i];
    }
    if (xx <= 0 || yy <= 0) continue;
    // Gain drops out: part 1, 2 against output 2, 4 gives xy 10, xx 5, yy 20 and an error of 0. An
    // inverted copy fits as well and gets a negative gain.
    const double error = 1.0 - xy * xy / (xx * yy);  // 0 when proportional
    if (error < bestError) {
      bestError = error;
      best.at = at;
    }
  }
  if (!std::isfinite(bestError)) return best;
  double xy = 0, xx = 0;
  for (std::size_t i = 0; i < part.size(); ++i) {
    xy += double{part[i]} * out[best.at + i];
    xx += double{part[i]} * part[i];
  }
  // The gain with the least squared error over the whole part; for the same numbers, 10 / 5 = 2.
  best.gain = xy / xx;
  double residual = 0, signal = 0;
  for (std::size_t i = 0; i < part.size(); ++i) {
    const double d = out[best.at + i] - best.gain * part[i];
    residual += d * d;
    signal += best.gain * part[i] * best.gain * part[i];
  }
  best.relativeError = signal > 0 ? std::sqrt(residual / signal) : 1.0;
  return best;
}

namespace {

// In place, radix 2; the size is a power of two.
void Fft(std::vector<std::complex<double>>& a) {
  const std::size_t n = a.size();
  // Puts the entries in bit-reversed order, with j counting from the top bit: for size 8, i = 1,
  // 2, 3 gives j = 4, 2, 6. Swapping only when i < j keeps a pair from being swapped back.
  for (std::size_t i = 1, j = 0; i < n; ++i) {
    std::size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  // Each pass joins neighbouring transforms of len / 2 into one of len, so the passes must run
  // from short to long.
  for (std::size_t len = 2; len <= n; len <<= 1) {
    const std::complex<double> step =
        std::polar(1.0, -2 * std::numbers::pi / static_cast<double>(len));
    for (std::size_t i = 0; i < n; i += len) {
      std::complex<double> w = 1;
      for (std::size_t k = 0; k < len / 2; ++k, w *= step) {
        const auto u = a[i + k], v = a[i + k + len / 2] * w;
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
      }
    }
  }
}

}  // namespace

double BandShareDb(const std::vector<float>& samples, int rate, double lowHz, double highHz) {
  constexpr std::size_t kBlock = 4096;
  double band = 0, all = 0;
  std::vector<std::complex<double>> block(kBlock);
  // Blocks overlap by half, so samples faded by one window count more in the next. A tail shorter
  // than a block is left out.
  for (std::size_t at = 0; at + kBlock <= samples.size(); at += kBlock / 2) {
    for (std::size_t i = 0; i < kBlock; ++i) {
      const double hann =
          0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(i) / kBlock);
      block[i] = hann * samples[at + i];
    }
    Fft(block);
    // Bin 0 is the constant offset, and the bins above the middle mirror the lower ones for real
    // input.
    for (std::size_t k = 1; k < kBlock / 2; ++k) {
      const double hz = static_cast<double>(k) * rate / kBlock;
      const double power = std::norm(block[k]);
      all += power;
      if (hz >= lowHz && hz <= highHz) band += power;
    }
  }
  // The floor keeps the logarithm finite for an empty band; half the energy gives about -3.
  // Silence, or less than one block, gives 0.
  return all > 0 ? 10 * std::log10(std::max(band, 1e-30) / all) : 0.0;
}

}  // namespace kavrone::testing
