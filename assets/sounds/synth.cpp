// Writes the game's eleven sounds as RIFF WAVE PCM files into the folder
// given as the only argument. Everything is synthesised here: the looped
// music and the ten effects. The output is the same on every run.
//
// File layout (little-endian throughout):
//   "RIFF" u32 size "WAVE"                        12 bytes, size = file length - 8
//   "fmt " u32 16  format channels rate           24 bytes (PCM format block), or
//          bytes/s align bits                     26 bytes with a trailing u16
//                                                 extra-size of 0 (18-byte block)
//   "data" u32 n   n sample bytes                 8 + n bytes
// so a file is 44 + n bytes, or 46 + n with the 18-byte block (the capture).
// An odd n gets no pad byte after the data: the game's sounds are exactly
// header + data long, and our reader does not expect one.
// 8-bit samples are unsigned (128 is silence), 16-bit ones signed.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "Cues.h"

using kavrone::Cue;
using kavrone::CueName;

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// ---------------------------------------------------------------- output

struct Format {
  Cue cue;
  int channels;
  int rate;
  int bits;
  std::size_t dataBytes;
  bool longFormatBlock;
};

// The eleven cues in their order, with the format each one must have.
// clang-format off
constexpr Format kFormats[] = {
    {Cue::Music, 2, 22050, 16, 5303808, false},
    {Cue::DieRolls, 1, 22050, 16, 25342, false},
    {Cue::PlainMove, 1, 22050, 8, 2849, false},
    {Cue::Refused, 1, 22050, 16, 24486, false},
    {Cue::Capture, 1, 11025, 8, 11000, true},
    {Cue::Six, 1, 22050, 8, 2849, false},
    {Cue::Entry, 1, 11025, 8, 28640, false},
    {Cue::HomeColumn, 1, 11025, 8, 28672, false},
    {Cue::Winner, 1, 11025, 8, 57337, false},
    {Cue::FailedThrow, 1, 11025, 8, 1714, false},
    {Cue::GameOver, 1, 11025, 8, 57331, false},
};
// clang-format on

std::size_t FrameCount(const Format& f) {
  return f.dataBytes / static_cast<std::size_t>(f.channels * f.bits / 8);
}

void PutU16(std::string& out, unsigned v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>((v >> 8) & 0xFF));
}
void PutU32(std::string& out, std::uint32_t v) {
  PutU16(out, v & 0xFFFF);
  PutU16(out, v >> 16);
}

// A small fixed generator, so that every build writes the same sounds.
struct Noise {
  std::uint32_t state = 0x1234567u;
  double Next() {  // uniform in -1..1
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<double>(state) / 2147483647.5 - 1.0;
  }
};

// Rounds one channel to the file's steps with triangular dither of up to one
// step either way, so that a ringing tail sinks into a steady, soft hiss
// instead of breaking up into steps. In an effect the dither fades in with
// the sound and stops where the sound has ended (it has been faded out to
// nothing there): the rest of the file is exact silence, with no hiss left
// over. The looped music is dithered throughout.
std::vector<long> Quantise(const std::vector<double>& s, int bits, double rate, bool looped,
                           Noise& dither) {
  const double full = bits == 8 ? 127.0 : 32767.0;
  std::size_t end = s.size();
  if (!looped) {
    while (end > 0 && s[end - 1] == 0.0) --end;
  }
  const double rampIn = 0.002 * rate;
  std::vector<long> q(s.size());
  for (std::size_t i = 0; i < end; ++i) {
    const double amount = looped ? 1.0 : std::min(1.0, static_cast<double>(i) / rampIn);
    const double d = amount * 0.5 * (dither.Next() + dither.Next());
    const double x = std::clamp(s[i], -1.0, 1.0) * full + d;
    q[i] = std::clamp(std::lround(x), -static_cast<long>(full), static_cast<long>(full));
  }
  return q;
}

// Channels hold samples in -1..1; they are quantised and interleaved.
bool WriteWave(const std::string& path, const Format& f, const std::vector<std::vector<double>>& ch,
               bool looped) {
  const unsigned blockAlign = static_cast<unsigned>(f.channels * f.bits / 8);
  const std::uint32_t fmtSize = f.longFormatBlock ? 18 : 16;
  std::string out;
  out += "RIFF";
  PutU32(out, static_cast<std::uint32_t>(4 + 8 + fmtSize + 8 + f.dataBytes));
  out += "WAVEfmt ";
  PutU32(out, fmtSize);
  PutU16(out, 1);
  PutU16(out, static_cast<unsigned>(f.channels));
  PutU32(out, static_cast<std::uint32_t>(f.rate));
  PutU32(out, static_cast<std::uint32_t>(f.rate) * blockAlign);
  PutU16(out, blockAlign);
  PutU16(out, static_cast<unsigned>(f.bits));
  if (f.longFormatBlock) PutU16(out, 0);
  out += "data";
  PutU32(out, static_cast<std::uint32_t>(f.dataBytes));
  const std::size_t frames = FrameCount(f);
  Noise dither{0x2545F491u};
  std::vector<std::vector<long>> steps;
  for (const auto& samples : ch) steps.push_back(Quantise(samples, f.bits, f.rate, looped, dither));
  for (std::size_t i = 0; i < frames; ++i) {
    for (const auto& q : steps) {
      if (f.bits == 8) {
        out.push_back(static_cast<char>(static_cast<unsigned char>(128 + q[i])));
      } else {
        PutU16(out,
               static_cast<unsigned>(static_cast<std::uint16_t>(static_cast<std::int16_t>(q[i]))));
      }
    }
  }
  std::ofstream file(path, std::ios::binary);
  file.write(out.data(), static_cast<std::streamsize>(out.size()));
  return static_cast<bool>(file);
}

// ---------------------------------------------------------------- tools

double MidiHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// A sum of harmonics, leaving out those that would fold over at this rate.
double Partials(double phase, double f0, double rate, const std::vector<double>& amps) {
  double sum = 0.0;
  for (std::size_t k = 0; k < amps.size(); ++k) {
    const double n = static_cast<double>(k + 1);
    if (n * f0 >= 0.45 * rate) break;
    sum += amps[k] * std::sin(n * phase);
  }
  return sum;
}

// A band-limited saw spectrum for brassy voices.
std::vector<double> SawSpectrum(int count, double tilt) {
  std::vector<double> a;
  for (int k = 1; k <= count; ++k) a.push_back(std::pow(1.0 / k, tilt));
  return a;
}

// A buffer that either stops at its end (effects) or wraps round (the
// looped music, so that a note ringing over the end sounds at the start).
struct Buffer {
  std::vector<double> s;
  double rate;
  bool wraps;
  Buffer(std::size_t frames, double r, bool w) : s(frames, 0.0), rate(r), wraps(w) {}
  void Add(long i, double v) {
    const long n = static_cast<long>(s.size());
    if (wraps) i = ((i % n) + n) % n;
    if (i >= 0 && i < n) s[static_cast<std::size_t>(i)] += v;
  }
  long At(double seconds) const { return std::lround(seconds * rate); }
};

struct Voice {
  std::vector<double> partials{1.0};
  double attack = 0.005;  // seconds
  double decay = 1.0;     // time constant of the fall after the attack
  double sustain = 0.0;   // level the fall settles to while held
  double release = 0.05;  // fade after the note's end
  double vibratoHz = 0.0;
  double vibratoDepth = 0.0;  // in semitones
  double glide = 0.0;         // semitones over the note, from start to end
};

// One note: envelope = attack, exponential fall to sustain, release.
void Note(Buffer& b, double start, double length, double midi, double gain, const Voice& v) {
  const double f0 = MidiHz(midi);
  const long first = b.At(start);
  const long total = b.At(length + v.release);
  double phase = 0.0;
  for (long i = 0; i < total; ++i) {
    const double t = static_cast<double>(i) / b.rate;
    double env = t < v.attack ? t / v.attack
                              : v.sustain + (1.0 - v.sustain) * std::exp(-(t - v.attack) / v.decay);
    if (t > length) env *= std::max(0.0, 1.0 - (t - length) / v.release);
    const double semis =
        v.glide * std::min(1.0, t / std::max(length, 1e-6)) +
        v.vibratoDepth * std::sin(kTwoPi * v.vibratoHz * t) * std::min(1.0, t / 0.15);
    const double f = f0 * std::pow(2.0, semis / 12.0);
    phase += kTwoPi * f / b.rate;
    b.Add(first + i, gain * env * Partials(phase, f, b.rate, v.partials));
  }
}

// A struck, inharmonic bell: each partial with its own ratio and decay.
void Bell(Buffer& b, double start, double midi, double gain, double ring) {
  const double f0 = MidiHz(midi);
  const double ratios[] = {1.0, 2.0, 2.76, 4.07, 5.4};
  const double amps[] = {1.0, 0.45, 0.3, 0.15, 0.08};
  const long first = b.At(start);
  const long total = b.At(ring * 3.0);
  for (int p = 0; p < 5; ++p) {
    const double f = f0 * ratios[p];
    if (f >= 0.45 * b.rate) continue;
    const double tau = ring / (1.0 + 0.8 * p);
    for (long i = 0; i < total; ++i) {
      const double t = static_cast<double>(i) / b.rate;
      const double env = std::min(1.0, t / 0.002) * std::exp(-t / tau);
      b.Add(first + i, gain * amps[p] * env * std::sin(kTwoPi * f * t));
    }
  }
}

// A short burst of noise through a two-pole resonator: wood, hats, knocks.
void Knock(Buffer& b, Noise& noise, double start, double centreHz, double q, double tau,
           double gain) {
  const double w = kTwoPi * centreHz / b.rate;
  const double r = std::exp(-w / (2.0 * q));
  const double a1 = 2.0 * r * std::cos(w), a2 = -r * r;
  double y1 = 0.0, y2 = 0.0;
  const long first = b.At(start);
  const long total = b.At(tau * 7.0);
  for (long i = 0; i < total; ++i) {
    const double t = static_cast<double>(i) / b.rate;
    const double x = noise.Next() * std::exp(-t / (tau * 0.3));
    const double y = (1.0 - r) * x + a1 * y1 + a2 * y2;
    y2 = y1;
    y1 = y;
    b.Add(first + i, gain * y * std::exp(-t / tau));
  }
}

// A sine kick or thud whose pitch falls fast.
void Thud(Buffer& b, double start, double fromHz, double toHz, double tau, double gain) {
  const long first = b.At(start);
  const long total = b.At(tau * 6.0);
  double phase = 0.0;
  for (long i = 0; i < total; ++i) {
    const double t = static_cast<double>(i) / b.rate;
    const double f = toHz + (fromHz - toHz) * std::exp(-t / 0.02);
    phase += kTwoPi * f / b.rate;
    b.Add(first + i, gain * std::min(1.0, t / 0.001) * std::exp(-t / tau) * std::sin(phase));
  }
}

// Short fades at both edges, so no effect starts or stops with a click.
void Fade(std::vector<double>& s, double rate, double in, double out) {
  const auto n = s.size();
  const auto a = static_cast<std::size_t>(in * rate), z = static_cast<std::size_t>(out * rate);
  for (std::size_t i = 0; i < a && i < n; ++i)
    s[i] *= static_cast<double>(i) / static_cast<double>(a);
  for (std::size_t i = 0; i < z && i < n; ++i)
    s[n - 1 - i] *= static_cast<double>(i) / static_cast<double>(z);
}

// Scales all channels together to the given peak in dBFS.
void Normalise(std::vector<std::vector<double>>& ch, double peakDb) {
  double peak = 0.0;
  for (const auto& s : ch)
    for (double x : s) peak = std::max(peak, std::fabs(x));
  if (peak <= 0.0) return;
  const double k = std::pow(10.0, peakDb / 20.0) / peak;
  for (auto& s : ch)
    for (double& x : s) x *= k;
}

// A sound ends where it has died away below `floor` (of full scale): the
// last `fade` seconds up to that point fade out to nothing, and everything
// after is silence. Its tail then neither steps into silence where the
// synthesis stopped nor lingers as hiss once it can no longer be heard.
void EndCleanly(std::vector<double>& s, double rate, double floor, double fade) {
  std::size_t end = s.size();
  while (end > 0 && std::fabs(s[end - 1]) < floor) --end;
  const auto length = std::min(end, static_cast<std::size_t>(fade * rate));
  const std::size_t from = end - length;
  for (std::size_t i = from; i < end; ++i) {
    const double x = static_cast<double>(i - from) / static_cast<double>(length);
    s[i] *= 0.5 + 0.5 * std::cos(std::numbers::pi * x);
  }
  std::fill(s.begin() + static_cast<long>(end), s.end(), 0.0);
}

// Holds the loudest moments of a sound under `ceiling` (of full scale) with
// a gain that dips ahead of each peak and recovers slowly after it, so that
// the sound as a whole can sit louder under the same peak without an
// audible squeeze. All channels share the gain; in a looped sound it runs
// round the loop.
void Limit(std::vector<std::vector<double>>& ch, double rate, double ceiling, bool loops) {
  const auto n = static_cast<long>(ch[0].size());
  const long ahead = std::lround(0.005 * rate);
  const double recover = std::exp(-1.0 / (0.1 * rate));
  // A frame near an end: round the loop, or off the sound (-1).
  auto place = [n, loops](long i) { return loops ? (i % n + n) % n : (i < 0 || i >= n ? -1 : i); };
  std::vector<double> need(static_cast<std::size_t>(n), 1.0);
  for (const auto& s : ch)
    for (std::size_t i = 0; i < need.size(); ++i)
      need[i] = std::min(need[i], ceiling / std::max(std::fabs(s[i]), 1e-9));
  // Each dip reaches `ahead` frames to either side: the least need near by.
  std::vector<double> dip(need.size(), 1.0);
  for (long i = 0; i < n; ++i) {
    const double least = need[static_cast<std::size_t>(i)];
    if (least >= 1.0) continue;
    for (long k = -ahead; k <= ahead; ++k) {
      const long j = place(i + k);
      if (j >= 0)
        dip[static_cast<std::size_t>(j)] = std::min(dip[static_cast<std::size_t>(j)], least);
    }
  }
  // Falls at once, rises slowly; a loop twice round, so its start knows its end.
  std::vector<double> gain(need.size());
  double g = 1.0;
  for (int round = 0; round < (loops ? 2 : 1); ++round) {
    for (std::size_t i = 0; i < gain.size(); ++i) {
      g = std::min(dip[i], recover * g + (1.0 - recover));
      gain[i] = g;
    }
  }
  // Smoothed over the dip's own width, which never lifts it over a peak.
  auto gainAt = [&](long i) {
    const long j = place(i);
    return j >= 0 ? gain[static_cast<std::size_t>(j)] : 1.0;
  };
  double sum = 0.0;
  for (long k = -ahead; k <= ahead; ++k) sum += gainAt(k);
  for (long i = 0; i < n; ++i) {
    const double smooth = sum / static_cast<double>(2 * ahead + 1);
    for (auto& s : ch) s[static_cast<std::size_t>(i)] *= smooth;
    sum += gainAt(i + ahead + 1) - gainAt(i - ahead);
  }
}

// A gentle one-pole low pass, to soften buzzy voices.
void LowPass(std::vector<double>& s, double rate, double cutoffHz) {
  const double a = 1.0 - std::exp(-kTwoPi * cutoffHz / rate);
  double y = 0.0;
  for (double& x : s) x = y += a * (x - y);
}

// ---------------------------------------------------------------- music

// A chord as its root's pitch class (C = 0) and the intervals above it.
struct Chord {
  int root;
  std::vector<int> tones;
};
const std::vector<int> kMajor{0, 4, 7}, kMinor{0, 3, 7}, kSeventh{0, 4, 7, 10};

// The chord's tones spread upwards from `low` (a MIDI note), one of each.
std::vector<int> Voicing(const Chord& c, int low) {
  std::vector<int> notes;
  for (int iv : c.tones) {
    int n = c.root + iv;
    while (n < low) n += 12;
    while (n >= low + 12) n -= 12;
    notes.push_back(n);
  }
  return notes;
}

// The chord tone closest under the tune's note, at least a minor third below.
int Under(const Chord& c, int note) {
  int best = note - 12;
  for (int iv : c.tones) {
    for (int n = c.root + iv; n < note - 2; n += 12) best = std::max(best, n);
  }
  return best;
}

// The tune: (note, length in eighths); 0 is a rest. Each bar is 8 eighths.
struct Step {
  int note;
  int eighths;
};

// 32 bars of 4/4 at 128 beats make exactly one loop: 10359 frames a beat
// (about 128 beats a minute). Four eight-bar phrases, each a step further:
//   1  the main tune, clarinet over oom-pah, nothing else;
//   2  a second, singing tune in A minor and F on a flute, a third below it,
//      soft held chords;
//   3  the main tune again on a glockenspiel with runs, the clarinet a third
//      under it, a walking bass and a shaker;
//   4  a trio in F on the clarinet and flute together, which turns on a G7
//      back into the main tune at the top of the loop.
// Notes that ring past the end wrap round to the start, so the seam is like
// any other bar line.
std::vector<std::vector<double>> Music(const Format& f) {
  const std::size_t frames = FrameCount(f);
  const double rate = f.rate;
  const double beat = static_cast<double>(frames) / 128.0 / rate;
  Buffer left(frames, rate, true), right(frames, rate, true);
  Noise noise;

  const Chord C{0, kMajor}, F{5, kMajor}, G{7, kMajor}, G7{7, kSeventh}, Am{9, kMinor},
      Dm{2, kMinor}, C7{0, kSeventh}, Bb{10, kMajor};
  const std::vector<Chord> chords = {
      C,  F, C,  G, C,  F,  G,  C,   // 1
      Am, F, C,  G, Am, Dm, G,  C,   // 2
      C,  F, Am, G, C,  F,  G,  C,   // 3
      F,  F, C7, F, Bb, F,  G7, G7,  // 4
  };

  const std::vector<Step> main = {
      {76, 2}, {79, 2}, {79, 1}, {76, 1}, {72, 2},           // C
      {77, 2}, {81, 2}, {81, 1}, {77, 1}, {72, 2},           // F
      {76, 1}, {77, 1}, {79, 2}, {76, 2}, {72, 2},           // C
      {74, 2}, {71, 2}, {67, 2}, {0, 2},                     // G
      {76, 2}, {79, 2}, {84, 2}, {79, 2},                    // C
      {81, 2}, {77, 2}, {81, 1}, {79, 1}, {77, 2},           // F
      {79, 1}, {77, 1}, {76, 1}, {74, 1}, {71, 2}, {74, 2},  // G
      {72, 4}, {0, 4},                                       // C
  };
  const std::vector<Step> song = {
      {76, 3}, {72, 1}, {69, 2}, {72, 2},  // Am
      {77, 3}, {76, 1}, {77, 2}, {81, 2},  // F
      {79, 2}, {76, 2}, {72, 2}, {76, 2},  // C
      {74, 6}, {0, 2},                     // G
      {76, 3}, {72, 1}, {69, 2}, {76, 2},  // Am
      {77, 2}, {81, 2}, {77, 2}, {74, 2},  // Dm
      {71, 2}, {74, 2}, {79, 2}, {77, 2},  // G
      {76, 4}, {72, 2}, {74, 2},           // C
  };
  const std::vector<Step> mainRuns = {
      {76, 1}, {77, 1}, {79, 2}, {79, 1}, {76, 1}, {72, 2},  // C
      {77, 1}, {79, 1}, {81, 2}, {81, 1}, {77, 1}, {72, 2},  // F
      {76, 1}, {77, 1}, {79, 1}, {81, 1}, {76, 2}, {72, 2},  // Am
      {74, 1}, {76, 1}, {74, 1}, {71, 1}, {67, 2}, {0, 2},   // G
      {76, 2}, {79, 2}, {84, 1}, {83, 1}, {84, 2},           // C
      {81, 2}, {77, 2}, {81, 1}, {79, 1}, {77, 2},           // F
      {79, 1}, {77, 1}, {76, 1}, {74, 1}, {71, 2}, {74, 2},  // G
      {72, 2}, {67, 2}, {72, 2}, {0, 2},                     // C
  };
  const std::vector<Step> trio = {
      {72, 2}, {77, 2}, {81, 2}, {77, 2},                    // F
      {79, 1}, {81, 1}, {82, 2}, {81, 2}, {77, 2},           // F
      {76, 2}, {79, 2}, {82, 2}, {79, 2},                    // C7
      {81, 4}, {77, 2}, {0, 2},                              // F
      {82, 2}, {86, 2}, {86, 1}, {84, 1}, {82, 2},           // Bb
      {81, 2}, {77, 2}, {72, 2}, {77, 2},                    // F
      {79, 2}, {83, 2}, {86, 2}, {83, 2},                    // G7
      {77, 1}, {76, 1}, {74, 1}, {71, 1}, {67, 2}, {71, 2},  // G7, back to C
  };

  Voice clarinet;
  clarinet.partials = {1.0, 0.12, 0.3, 0.06, 0.12, 0.03};
  clarinet.attack = 0.012;
  clarinet.decay = 0.35;
  clarinet.sustain = 0.45;
  clarinet.release = 0.08;
  clarinet.vibratoHz = 5.5;
  clarinet.vibratoDepth = 0.07;
  Voice flute;
  flute.partials = {1.0, 0.22, 0.06};
  flute.attack = 0.035;
  flute.decay = 0.5;
  flute.sustain = 0.6;
  flute.release = 0.12;
  flute.vibratoHz = 5.0;
  flute.vibratoDepth = 0.1;
  Voice pad;
  pad.partials = {1.0, 0.3, 0.1, 0.04};
  pad.attack = 0.25;
  pad.decay = 1.5;
  pad.sustain = 0.7;
  pad.release = 0.3;
  pad.vibratoHz = 4.2;
  pad.vibratoDepth = 0.05;
  Voice pluck;
  pluck.partials = SawSpectrum(10, 1.7);
  pluck.attack = 0.004;
  pluck.decay = 0.09;
  pluck.release = 0.04;
  Voice bass;
  bass.partials = {1.0, 0.5, 0.18, 0.08};
  bass.attack = 0.004;
  bass.decay = 0.22;
  bass.sustain = 0.1;
  bass.release = 0.06;

  // Plays a tune from a bar on, optionally with a voice a third or so under
  // it on the chord's own tones. `pan` goes from 0 (left) to 1 (right).
  auto play = [&](const std::vector<Step>& tune, int firstBar, const Voice& v, double gain,
                  double pan, int octave, const Voice* under, double underGain) {
    double at = firstBar * 4 * beat;
    for (const Step& n : tune) {
      const double len = n.eighths * beat / 2.0;
      if (n.note) {
        const int midi = n.note + 12 * octave;
        Note(left, at, len * 0.92, midi, gain * (1.0 - pan), v);
        Note(right, at, len * 0.92, midi, gain * pan, v);
        if (under) {
          const auto bar = static_cast<std::size_t>(at / (4 * beat) + 1e-6) % chords.size();
          const int low = Under(chords[bar], n.note);
          Note(left, at, len * 0.92, low, underGain * pan, *under);
          Note(right, at, len * 0.92, low, underGain * (1.0 - pan), *under);
        }
      }
      at += len;
    }
  };
  // The glockenspiel: a short bell for each note of the tune.
  auto chime = [&](const std::vector<Step>& tune, int firstBar, double gain) {
    double at = firstBar * 4 * beat;
    for (const Step& n : tune) {
      if (n.note) {
        Bell(left, at, n.note + 12, gain * 0.6, 0.22);
        Bell(right, at, n.note + 12, gain, 0.22);
      }
      at += n.eighths * beat / 2.0;
    }
  };
  play(main, 0, clarinet, 0.42, 0.6, 0, nullptr, 0.0);
  play(song, 8, flute, 0.44, 0.55, 0, &clarinet, 0.2);
  chime(mainRuns, 16, 0.22);
  play(mainRuns, 16, clarinet, 0.16, 0.45, -1, &flute, 0.16);
  play(trio, 24, clarinet, 0.34, 0.6, 0, nullptr, 0.0);
  play(trio, 24, flute, 0.16, 0.35, 1, nullptr, 0.0);

  for (int bar = 0; bar < 32; ++bar) {
    const Chord& chord = chords[static_cast<std::size_t>(bar)];
    const int phrase = bar / 8;
    const double t0 = bar * 4 * beat;
    const int root = 36 + chord.root;  // C2 .. B2
    const int fifth = root + 7 <= 47 ? root + 7 : root - 5;
    if (phrase == 2) {
      // A walking bass: root, third, fifth, and a step towards the next root.
      const Chord& next = chords[static_cast<std::size_t>(bar + 1) % chords.size()];
      const int nextRoot = 36 + next.root;
      const int approach = nextRoot > root ? nextRoot - 1 : nextRoot + 2;
      const int walk[4] = {root, root + chord.tones[1], root + 7, approach};
      for (int b = 0; b < 4; ++b) {
        Note(left, t0 + b * beat, beat * 0.8, walk[b], 0.26, bass);
        Note(right, t0 + b * beat, beat * 0.8, walk[b], 0.26, bass);
      }
    } else {
      // Oom: root on 1, fifth on 3.
      for (const auto& [b1, note] : {std::pair{0, root}, std::pair{2, fifth}}) {
        Note(left, t0 + b1 * beat, beat * 0.8, note, 0.28, bass);
        Note(right, t0 + b1 * beat, beat * 0.8, note, 0.28, bass);
      }
    }
    // Pah: the chord on 2 and 4, a little to the left; in the first phrase
    // only on 4, so that the loop opens lightly.
    for (int b2 : {1, 3}) {
      if (phrase == 0 && b2 == 1 && bar % 2 == 0) continue;
      for (int n : Voicing(chord, 58)) {
        Note(left, t0 + b2 * beat, beat * 0.35, n, 0.07, pluck);
        Note(right, t0 + b2 * beat, beat * 0.35, n, 0.04, pluck);
      }
    }
    // Held chords under the second and fourth phrases.
    if (phrase == 1 || phrase == 3) {
      for (int n : Voicing(chord, 55)) {
        Note(left, t0, 4 * beat * 0.97, n, 0.05, pad);
        Note(right, t0, 4 * beat * 0.97, n, 0.06, pad);
      }
    }
    // A soft kick on 1 and 3, hats on the off-beats; a shaker on every
    // sixteenth in the third phrase.
    for (int b1 : {0, 2}) {
      Thud(left, t0 + b1 * beat, 140.0, 55.0, 0.06, 0.14);
      Thud(right, t0 + b1 * beat, 140.0, 55.0, 0.06, 0.14);
    }
    for (int e = 1; e < 8; e += 2) {
      const double at = t0 + e * beat / 2.0;
      Knock(left, noise, at, 7000.0, 1.2, 0.018, 0.045);
      Knock(right, noise, at, 7000.0, 1.2, 0.018, 0.07);
    }
    if (phrase == 2) {
      for (int s = 0; s < 16; ++s) {
        const double at = t0 + s * beat / 4.0;
        const double accent = s % 4 == 2 ? 1.0 : 0.55;
        Knock(left, noise, at, 9000.0, 0.8, 0.01, 0.03 * accent);
        Knock(right, noise, at, 9000.0, 0.8, 0.01, 0.02 * accent);
      }
    }
    // At the end of each phrase a little wood-block run leads into the next.
    if (bar % 8 == 7) {
      const double pitches[4] = {1200.0, 1000.0, 1400.0, 1700.0};
      for (int s = 0; s < 4; ++s) {
        const double at = t0 + 3 * beat + s * beat / 4.0;
        Knock(left, noise, at, pitches[s], 9.0, 0.02, 0.22);
        Knock(right, noise, at, pitches[s], 9.0, 0.02, 0.16);
      }
    }
  }
  // A bell at the top of each phrase, a different chord tone each time.
  const int sparkle[4][2] = {{84, 91}, {81, 88}, {84, 88}, {81, 89}};
  for (int phrase = 0; phrase < 4; ++phrase) {
    const double at = phrase * 32 * beat;
    Bell(left, at, sparkle[phrase][0], 0.05, 0.6);
    Bell(right, at, sparkle[phrase][1], 0.05, 0.6);
  }
  std::vector<std::vector<double>> ch{std::move(left.s), std::move(right.s)};
  // Played 15 dB down from the start, the tune must still carry the game
  // under the effects: it is held 6.5 dB under its own peaks and sits loud
  // in its file.
  Normalise(ch, 0.0);
  Limit(ch, rate, std::pow(10.0, -6.5 / 20.0), true);
  Normalise(ch, -1.0);
  return ch;
}

// ---------------------------------------------------------------- effects

using Effect = std::function<void(Buffer&, Noise&)>;

// One knock of a die: a short, damped wooden tone, its brighter second mode
// dying sooner, with a little body under it and the rustle of the contact
// over it; the edge of a felt-soft attack.
void DieKnock(Buffer& b, Noise& noise, double at, double pitch, double gain) {
  struct Mode {
    double ratio, amp, tau;
  };
  constexpr Mode kModes[] = {{1.0, 1.0, 0.011}, {2.7, 0.3, 0.003}, {0.3, 0.35, 0.010}};
  const long first = b.At(at);
  const long total = b.At(0.05);
  for (long i = 0; i < total; ++i) {
    const double t = static_cast<double>(i) / b.rate;
    const double attack = t < 0.0008 ? 0.5 - 0.5 * std::cos(std::numbers::pi * t / 0.0008) : 1.0;
    double sum = 0.0;
    for (const Mode& m : kModes) {
      const double f = pitch * m.ratio;
      if (f < 0.45 * b.rate) sum += m.amp * std::exp(-t / m.tau) * std::sin(kTwoPi * f * t);
    }
    b.Add(first + i, gain * attack * sum);
  }
  Knock(b, noise, at, 2.2 * pitch, 1.5, 0.003, gain);
}

// The die rattles: two wooden dice tumble out of the hand onto the felt,
// each with a voice of its own. They knock at uneven, lengthening intervals,
// now and then twice in quick succession as a corner lands before a face,
// and come to rest one after the other. No two knocks are alike and the
// pattern has no beat, so that the rattle heard at every throw does not tire
// the ear; low, damped knocks keep it soft.
void Rattle(Buffer& b, Noise& noise) {
  struct Die {
    double at, gap, gain, pitch;
  };
  Die dice[] = {{0.004, 0.028, 1.0, 1150.0}, {0.019, 0.033, 0.85, 1500.0}};
  for (Die& d : dice) {
    while (d.at < 0.40) {
      const double pitch = d.pitch * (1.0 + 0.18 * noise.Next());
      const double gain = d.gain * (0.85 + 0.15 * noise.Next());
      DieKnock(b, noise, d.at, pitch, gain);
      if (noise.Next() > 0.45) {
        DieKnock(b, noise, d.at + 0.007 + 0.003 * (1.0 + noise.Next()), pitch * 1.07, gain * 0.5);
      }
      d.at += d.gap * (1.0 + 0.35 * noise.Next());
      d.gap *= 1.09;
      d.gain *= 0.985;
    }
    // It rocks to rest: a last, lower knock and a small one after it.
    DieKnock(b, noise, d.at, d.pitch * 0.85, d.gain * 0.9);
    DieKnock(b, noise, d.at + 0.035, d.pitch * 0.85, d.gain * 0.25);
  }
}

// A plain move: a short, soft wooden tock, over in a twentieth of a second.
void Tock(Buffer& b, Noise& noise) {
  Thud(b, 0.002, 900.0, 520.0, 0.012, 1.0);
  Knock(b, noise, 0.002, 1900.0, 8.0, 0.006, 0.3);
}

// A six: a quick little "ding-ding" a fourth apart on a soft glockenspiel.
// It is also what the effects slider plays at every step, so it stays short
// and has nothing above the third partial.
void Ping(Buffer& b, Noise&) {
  Voice v;
  v.partials = {1.0, 0.12, 0.04};
  v.attack = 0.002;
  v.decay = 0.06;
  v.release = 0.02;
  Note(b, 0.0, 0.035, 79, 0.55, v);   // G5
  Note(b, 0.032, 0.065, 84, 0.8, v);  // C6
}

// A refused click: a soft, low "bup", quick enough that several misclicks
// in a row stay separate. Its upper partials die sooner than its low note,
// and a felt-muffled knock gives it a body: small speakers, which lose the
// low note, still give the knock. The rest of the file is silence.
void Bup(Buffer& b, Noise& noise) {
  const long total = b.At(0.22);
  double phase = 0.0;
  for (long i = 0; i < total; ++i) {
    const double t = static_cast<double>(i) / b.rate;
    const double f = 196.0 + 70.0 * std::exp(-t / 0.02);
    phase += kTwoPi * f / b.rate;
    const double env = std::min(1.0, t / 0.004) * std::exp(-t / 0.03);
    const double upper = std::exp(-t / 0.02);
    b.Add(i, env * (std::sin(phase) + 0.45 * std::sin(2.0 * phase) +
                    upper * (0.5 * std::sin(3.0 * phase) + 0.3 * std::sin(4.0 * phase) +
                             0.15 * std::sin(5.0 * phase))));
  }
  Knock(b, noise, 0.0, 850.0, 2.5, 0.012, 0.8);
}

// A capture: a knock, then a spring that wobbles down.
void Boing(Buffer& b, Noise& noise) {
  Thud(b, 0.0, 260.0, 90.0, 0.05, 0.9);
  Knock(b, noise, 0.0, 900.0, 3.0, 0.02, 0.6);
  const double start = 0.06;
  double phase = 0.0;
  for (long i = 0; i < b.At(0.93); ++i) {
    const double t = static_cast<double>(i) / b.rate;
    const double f = (170.0 + 260.0 * std::exp(-t / 0.18)) *
                     (1.0 + 0.12 * std::exp(-t / 0.35) * std::sin(kTwoPi * 11.0 * t));
    phase += kTwoPi * f / b.rate;
    const double env = std::min(1.0, t / 0.005) * std::exp(-t / 0.28);
    b.Add(b.At(start) + i, 0.8 * env * (std::sin(phase) + 0.3 * std::sin(2.0 * phase)));
  }
}

// A mellow horn: few partials, so that it stays warm at the low rate of the
// 8-bit cues.
Voice Horn() {
  Voice v;
  v.partials = SawSpectrum(8, 1.8);
  v.attack = 0.03;
  v.decay = 0.2;
  v.sustain = 0.7;
  v.release = 0.09;
  v.vibratoHz = 5.0;
  v.vibratoDepth = 0.06;
  return v;
}

// Entering the ring: a short, friendly "ta-daa" that is over in under a
// second: a pickup, then a C chord that dies away.
void Fanfare(Buffer& b, Noise&) {
  Voice v = Horn();
  Note(b, 0.0, 0.09, 67, 0.45, v);  // G4
  v.decay = 0.25;
  v.sustain = 0.0;
  v.release = 0.25;
  for (int note : {72, 76, 79}) Note(b, 0.12, 0.42, note, note == 79 ? 0.4 : 0.28, v);
  Bell(b, 0.12, 84, 0.12, 0.3);
}

// Reaching home: three bells rising, ringing out together.
void Chime(Buffer& b, Noise&) {
  const int notes[] = {79, 84, 88};  // G5 C6 E6
  for (int i = 0; i < 3; ++i) Bell(b, 0.005 + i * 0.1, notes[i], 0.45, 0.38);
  Bell(b, 0.2, 72, 0.18, 0.5);
}

// The winner's march and the closing tune share one key (C) and one beat:
// the closing tune starts 2.6 s after the march, that is six beats in, on
// the march's G7 bar, and carries its final chord on as a calm coda.
constexpr double kMarchBeat = 2.6 / 6.0;  // about 138 beats a minute

// A player has finished: a jubilant little march in C that ends on a held
// chord. In beats: a rising arpeggio, a leap to the top C, F and G7, then
// C held from beat 8 to the end.
void Victory(Buffer& b, Noise& noise) {
  const double q = kMarchBeat;
  const Voice v = Horn();
  Voice bass;
  bass.partials = {1.0, 0.5, 0.2};
  bass.decay = 0.3;
  bass.sustain = 0.3;
  bass.release = 0.08;
  struct {
    double beat, len;
    int note;
  } tune[] = {{0, 0.5, 67}, {0.5, 0.5, 72}, {1, 0.5, 76},   {1.5, 0.5, 79},  // C
              {2, 1, 84},   {3, 0.5, 79},   {3.5, 0.5, 76},                  // C
              {4, 0.5, 77}, {4.5, 0.5, 81}, {5, 1, 84},                      // F
              {6, 1, 83},   {7, 0.5, 79},   {7.5, 0.5, 77},                  // G7
              {8, 3.2, 84}};                                                 // C
  for (const auto& n : tune) Note(b, n.beat * q, n.len * q * 0.9, n.note, 0.42, v);
  const int roots[] = {48, 48, 53, 55};
  for (int bar = 0; bar < 4; ++bar) {
    const double at = bar * 2 * q;
    Note(b, at, q * 0.8, roots[bar] - 12, 0.35, bass);
    Note(b, at + q, q * 0.8, roots[bar] - 5, 0.3, bass);
    for (int beat = 0; beat < 2; ++beat) {
      Thud(b, at + beat * q, 150.0, 60.0, 0.06, 0.28);
      Knock(b, noise, at + (beat + 0.5) * q, 6000.0, 1.0, 0.02, 0.06);
    }
  }
  // The final chord under the held C, with a cymbal-like shimmer.
  Note(b, 8 * q, 3.2 * q, 36, 0.35, bass);
  for (int n : {60, 64, 67, 76}) Note(b, 8 * q, 3.2 * q * 0.9, n, 0.18, v);
  Thud(b, 8 * q, 150.0, 55.0, 0.12, 0.35);
  Knock(b, noise, 8 * q, 5000.0, 0.7, 0.25, 0.08);
}

// A failed throw: a soft, low "bu-bum", two muted notes falling a fourth,
// struck like a soft mallet on a wooden bar: the bar's ring two octaves up
// carries them on small speakers, which lose the low notes.
void Nope(Buffer& b, Noise&) {
  Voice v;
  v.partials = {1.0, 0.35, 0.25, 0.5, 0.12, 0.06};
  v.attack = 0.006;
  v.decay = 0.04;
  v.release = 0.02;
  Note(b, 0.0, 0.045, 57, 0.6, v);   // A3
  Note(b, 0.055, 0.06, 52, 0.7, v);  // E3
  LowPass(b.s, b.rate, 1800.0);
}

// The game is over: a calm coda in the march's key and beat. It enters
// under the march's G7 bar with soft held chords, sings over the march's
// held C, and closes F, G7, C on a bell chord.
void Closing(Buffer& b, Noise&) {
  const double q = kMarchBeat;
  Voice v;
  v.partials = {1.0, 0.35, 0.2, 0.08, 0.03};
  v.attack = 0.04;
  v.decay = 0.6;
  v.sustain = 0.55;
  v.release = 0.2;
  v.vibratoHz = 4.5;
  v.vibratoDepth = 0.06;
  Voice pad = v;
  pad.attack = 0.15;
  pad.partials = {1.0, 0.2, 0.08};
  struct {
    double beat, len;
    int note;
  } tune[] = {{2, 2, 76}, {4, 1, 74}, {5, 1, 72}, {6, 1, 69}, {7, 1, 71}, {8, 3.3, 72}};
  for (const auto& n : tune) Note(b, n.beat * q, n.len * q * 0.95, n.note, 0.4, v);
  struct {
    double beat, len;
    int root;
    std::vector<int> tones;
  } const chords[] = {{0, 2, 43, {4, 7, 10}},  // G7 under the march's own
                      {2, 4, 48, {0, 4, 7}},   // C, the march's held chord
                      {6, 1, 41, {0, 4, 7}},   // F
                      {7, 1, 43, {0, 4, 10}},  // G7
                      {8, 3.3, 48, {0, 4, 7}}};
  for (const auto& c : chords) {
    for (int iv : c.tones) Note(b, c.beat * q, c.len * q * 0.95, c.root + 12 + iv, 0.12, pad);
    Note(b, c.beat * q, c.len * q * 0.95, c.root - 12, 0.28, pad);
  }
  Bell(b, 8 * q, 84, 0.2, 0.7);
  Bell(b, 8 * q + 0.08, 79, 0.14, 0.7);
}

struct EffectPlan {
  Effect draw;
  double peakDb;
  double fadeOut;
  double heldDb = 0.0;  // how far its loudest moments are held down
};

std::vector<double> RenderEffect(const Format& f, const EffectPlan& plan) {
  Buffer b(FrameCount(f), f.rate, false);
  Noise noise;
  plan.draw(b, noise);
  std::vector<std::vector<double>> ch{std::move(b.s)};
  Fade(ch[0], f.rate, 0.002, plan.fadeOut);
  if (plan.heldDb > 0.0) {
    Normalise(ch, 0.0);
    Limit(ch, f.rate, std::pow(10.0, -plan.heldDb / 20.0), false);
  }
  Normalise(ch, plan.peakDb);
  // Below one and a half 8-bit steps a tail is lost in the dither's hiss;
  // a 16-bit one ends far under anything heard.
  const double floor = f.bits == 8 ? 1.5 / 127.0 : std::pow(10.0, -66.0 / 20.0);
  EndCleanly(ch[0], f.rate, floor, 0.025);
  return ch[0];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_DIRECTORY\n", argv[0]);
    return 2;
  }
  const std::string dir = argv[1];
  // Each effect's peak sets where it sits against the music at the music
  // slider's start, 15 dB down: the rattle, heard at every throw, at most
  // 6 dB over it; the moves a little more, the finishes' tunes so that they
  // stand out without blaring over the game; and every peak leaves room for
  // the others it may meet.
  const EffectPlan plans[] = {
      {nullptr, 0, 0},      {Rattle, -6.7, 0.03, 3.0}, {Tock, -6.0, 0.01},    {Bup, -6.0, 0.03},
      {Boing, -6.2, 0.05},  {Ping, -7.4, 0.01},        {Fanfare, -4.9, 0.05}, {Chime, -6.7, 0.3},
      {Victory, -9.0, 0.2}, {Nope, -8.0, 0.01},        {Closing, -9.8, 0.4},
  };
  for (int cue = 0; cue < 11; ++cue) {
    const Format& f = kFormats[cue];
    const auto channels =
        cue == 0 ? Music(f) : std::vector<std::vector<double>>{RenderEffect(f, plans[cue])};
    const std::string path = dir + "/" + std::string(CueName(f.cue)) + ".wav";
    if (!WriteWave(path, f, channels, cue == 0)) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
