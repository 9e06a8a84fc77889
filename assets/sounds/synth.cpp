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

// Channels hold samples in -1..1; they are interleaved and quantised.
bool WriteWave(const std::string& path, const Format& f,
               const std::vector<std::vector<double>>& ch) {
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
  for (std::size_t i = 0; i < frames; ++i) {
    for (const auto& samples : ch) {
      const double x = std::clamp(samples[i], -1.0, 1.0);
      if (f.bits == 8) {
        out.push_back(
            static_cast<char>(static_cast<unsigned char>(std::lround(128.0 + x * 127.0))));
      } else {
        PutU16(out, static_cast<unsigned>(static_cast<std::uint16_t>(
                        static_cast<std::int16_t>(std::lround(x * 32767.0)))));
      }
    }
  }
  std::ofstream file(path, std::ios::binary);
  file.write(out.data(), static_cast<std::streamsize>(out.size()));
  return static_cast<bool>(file);
}

// ---------------------------------------------------------------- tools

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

// Band-limited saw and square spectra for brassy and reedy voices.
std::vector<double> SawSpectrum(int count, double tilt) {
  std::vector<double> a;
  for (int k = 1; k <= count; ++k) a.push_back(std::pow(1.0 / k, tilt));
  return a;
}
std::vector<double> SquareSpectrum(int count) {
  std::vector<double> a;
  for (int k = 1; k <= count; ++k) a.push_back(k % 2 ? 1.0 / k : 0.0);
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

// A gentle one-pole low pass, to soften buzzy voices.
void LowPass(std::vector<double>& s, double rate, double cutoffHz) {
  const double a = 1.0 - std::exp(-kTwoPi * cutoffHz / rate);
  double y = 0.0;
  for (double& x : s) x = y += a * (x - y);
}

// ---------------------------------------------------------------- music

// 32 bars of 4/4 at 128 beats make exactly one loop: 10359 frames a beat
// (about 128 beats a minute). Polka-like: bass on 1 and 3, chords on 2 and 4,
// a bright tune on top, light hats on the off-beats. Notes that ring past
// the end wrap round to the start, so the seam is like any other moment.
std::vector<std::vector<double>> Music(const Format& f) {
  const std::size_t frames = FrameCount(f);
  const double rate = f.rate;
  const double beat = static_cast<double>(frames) / 128.0 / rate;
  Buffer left(frames, rate, true), right(frames, rate, true);
  Noise noise;

  // The chords of the four eight-bar phrases (A A B A), as roots in MIDI.
  const int C = 48, F = 53, G = 55;
  const int phraseA[8] = {C, F, C, G, C, F, G, C};
  const int phraseB[8] = {F, C, G, C, F, C, G, G};
  std::vector<int> chords;
  for (int phrase = 0; phrase < 4; ++phrase)
    for (int bar = 0; bar < 8; ++bar) chords.push_back(phrase == 2 ? phraseB[bar] : phraseA[bar]);

  // The tune: (note, length in eighths); 0 is a rest. Each bar is 8 eighths.
  struct N {
    int note;
    int eighths;
  };
  const std::vector<N> tuneA = {
      {76, 2}, {79, 2}, {79, 1}, {76, 1}, {72, 2},           // C
      {77, 2}, {81, 2}, {81, 1}, {77, 1}, {72, 2},           // F
      {76, 1}, {77, 1}, {79, 2}, {76, 2}, {72, 2},           // C
      {74, 2}, {71, 2}, {67, 2}, {0, 2},                     // G
      {76, 2}, {79, 2}, {84, 2}, {79, 2},                    // C
      {81, 2}, {77, 2}, {81, 1}, {79, 1}, {77, 2},           // F
      {79, 1}, {77, 1}, {76, 1}, {74, 1}, {71, 2}, {74, 2},  // G
      {72, 4}, {0, 4},                                       // C
  };
  const std::vector<N> tuneB = {
      {81, 2}, {81, 1}, {79, 1}, {77, 2}, {81, 2},  // F
      {79, 2}, {79, 1}, {77, 1}, {76, 2}, {79, 2},  // C
      {77, 2}, {76, 2}, {74, 2}, {79, 2},           // G
      {76, 2}, {72, 2}, {76, 2}, {79, 2},           // C
      {81, 1}, {83, 1}, {84, 2}, {81, 2}, {77, 2},  // F
      {79, 2}, {76, 2}, {72, 2}, {76, 2},           // C
      {74, 2}, {76, 1}, {77, 1}, {79, 2}, {71, 2},  // G
      {74, 4}, {79, 2}, {0, 2},                     // G
  };

  Voice lead;
  lead.partials = {1.0, 0.35, 0.22, 0.08, 0.05, 0.02};
  lead.attack = 0.006;
  lead.decay = 0.35;
  lead.sustain = 0.35;
  lead.release = 0.08;
  lead.vibratoHz = 5.5;
  lead.vibratoDepth = 0.08;
  Voice harmony = lead;
  harmony.partials = {1.0, 0.15, 0.05};
  Voice pluck;
  pluck.partials = SawSpectrum(12, 1.6);
  pluck.attack = 0.004;
  pluck.decay = 0.09;
  pluck.release = 0.04;
  Voice bass;
  bass.partials = {1.0, 0.5, 0.18, 0.08};
  bass.attack = 0.004;
  bass.decay = 0.22;
  bass.sustain = 0.1;
  bass.release = 0.06;

  auto tune = [&](const std::vector<N>& t, int firstBar, bool withHarmony) {
    double at = firstBar * 4 * beat;
    for (const N& n : t) {
      const double len = n.eighths * beat / 2.0;
      if (n.note) {
        Note(left, at, len * 0.92, n.note, 0.20, lead);
        Note(right, at, len * 0.92, n.note, 0.30, lead);
        if (withHarmony) {  // a third or so below, kept inside the chord's scale
          const int pc = (n.note - 60) % 12;
          const int down = (pc == 0 || pc == 5 || pc == 7) ? 4 : 3;
          Note(left, at, len * 0.92, n.note - down, 0.15, harmony);
          Note(right, at, len * 0.92, n.note - down, 0.07, harmony);
        }
      }
      at += len;
    }
  };
  tune(tuneA, 0, false);
  tune(tuneA, 8, true);
  tune(tuneB, 16, true);
  tune(tuneA, 24, false);

  for (int bar = 0; bar < 32; ++bar) {
    const int root = chords[static_cast<std::size_t>(bar)];
    const int third = 4;  // every chord of the tune is major
    const double t0 = bar * 4 * beat;
    // Oom: root on 1, fifth on 3 (an octave lower than the chords).
    Note(left, t0, beat * 0.8, root - 12, 0.34, bass);
    Note(right, t0, beat * 0.8, root - 12, 0.34, bass);
    Note(left, t0 + 2 * beat, beat * 0.8, root - 5, 0.30, bass);
    Note(right, t0 + 2 * beat, beat * 0.8, root - 5, 0.30, bass);
    // Pah: the chord on 2 and 4, a little to the left.
    for (int b2 : {1, 3}) {
      for (int iv : {12, 12 + third, 19}) {
        Note(left, t0 + b2 * beat, beat * 0.35, root + iv, 0.075, pluck);
        Note(right, t0 + b2 * beat, beat * 0.35, root + iv, 0.045, pluck);
      }
    }
    // A soft kick on 1 and 3, hats on every off-beat eighth (a little right).
    for (int b1 : {0, 2}) {
      Thud(left, t0 + b1 * beat, 140.0, 55.0, 0.06, 0.22);
      Thud(right, t0 + b1 * beat, 140.0, 55.0, 0.06, 0.22);
    }
    for (int e = 0; e < 8; ++e) {
      if (e % 2 == 0) continue;
      const double at = t0 + e * beat / 2.0;
      Knock(left, noise, at, 7000.0, 1.2, 0.018, 0.05);
      Knock(right, noise, at, 7000.0, 1.2, 0.018, 0.08);
    }
  }
  // A small sparkle at the turn of each phrase: a bell on the last beat.
  for (int phrase = 0; phrase < 4; ++phrase) {
    const double at = ((phrase + 1) * 32 - 1) * beat;
    Bell(left, at, 84, 0.05, 0.5);
    Bell(right, at, 91, 0.05, 0.5);
  }
  std::vector<std::vector<double>> ch{std::move(left.s), std::move(right.s)};
  Normalise(ch, -1.0);
  return ch;
}

// ---------------------------------------------------------------- effects

using Effect = std::function<void(Buffer&, Noise&)>;

// The die rattles: wooden clicks that come quickly and then slow down.
void Rattle(Buffer& b, Noise& noise) {
  double t = 0.004;
  double gap = 0.022;
  double gain = 1.0;
  while (t < 0.50) {
    const double pitch = 1500.0 + 1400.0 * (0.5 + 0.5 * noise.Next());
    Knock(b, noise, t, pitch, 6.0, 0.012, gain * (0.7 + 0.3 * noise.Next()));
    Knock(b, noise, t, pitch * 2.3, 4.0, 0.006, gain * 0.4);
    Thud(b, t, 420.0, 260.0, 0.010, gain * 0.35);
    t += gap * (0.7 + 0.6 * (0.5 + 0.5 * noise.Next()));
    gap *= 1.12;
    gain *= 0.93;
  }
}

// A plain move: a short, dry wooden tock.
void Tock(Buffer& b, Noise& noise) {
  Thud(b, 0.002, 1100.0, 620.0, 0.018, 1.0);
  Knock(b, noise, 0.002, 2400.0, 8.0, 0.008, 0.5);
}

// A six: a bright, clear ping.
void Ping(Buffer& b, Noise&) {
  Voice v;
  v.partials = {1.0, 0.0, 0.25};
  v.attack = 0.002;
  v.decay = 0.045;
  v.release = 0.01;
  Note(b, 0.0, 0.11, 93, 0.8, v);    // A6
  Note(b, 0.0, 0.11, 100, 0.35, v);  // E7, a fifth above
}

// A refused click: a low, soft-edged buzz.
void Buzz(Buffer& b, Noise&) {
  Voice v;
  v.partials = SawSpectrum(40, 1.0);
  v.attack = 0.012;
  v.decay = 0.4;
  v.sustain = 0.7;
  v.release = 0.06;
  v.vibratoHz = 9.0;
  v.vibratoDepth = 0.15;
  Note(b, 0.0, 0.47, 43, 0.5, v);     // G2
  Note(b, 0.0, 0.47, 43.12, 0.5, v);  // a slow beat against it
  LowPass(b.s, b.rate, 900.0);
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

Voice Brass() {
  Voice v;
  v.partials = SawSpectrum(20, 1.3);
  v.attack = 0.025;
  v.decay = 0.15;
  v.sustain = 0.75;
  v.release = 0.07;
  v.vibratoHz = 5.0;
  v.vibratoDepth = 0.1;
  return v;
}

// Entering the ring: a little fanfare, ta-ta-ta-taa ta-taaa.
void Fanfare(Buffer& b, Noise&) {
  const Voice v = Brass();
  const double e = 0.13;
  struct {
    double at, len;
    int note;
  } notes[] = {{0.0, e * 0.8, 67},
               {e, e * 0.8, 67},
               {2 * e, e * 0.8, 67},
               {3 * e, 2 * e, 72},
               {5 * e, e * 0.9, 76}};
  for (const auto& n : notes) Note(b, n.at, n.len, n.note, 0.5, v);
  // The held note gets its chord underneath, and all of it dies away slowly.
  Voice held = v;
  held.decay = 0.8;
  held.sustain = 0.0;
  held.release = 0.5;
  for (int note : {79, 76, 72, 48}) Note(b, 6 * e, 1.2, note, note == 79 ? 0.5 : 0.3, held);
  Thud(b, 6 * e, 120.0, 60.0, 0.08, 0.4);
}

// Reaching home: a rising chime of bells, ringing out.
void Chime(Buffer& b, Noise&) {
  const int notes[] = {72, 76, 79, 84};
  for (int i = 0; i < 4; ++i) Bell(b, 0.01 + i * 0.14, notes[i], 0.5, 0.55);
  Bell(b, 0.62, 72, 0.25, 0.6);
  Bell(b, 0.62, 79, 0.25, 0.6);
}

// A player has finished: a jubilant little march that ends on a held chord.
void Victory(Buffer& b, Noise& noise) {
  const Voice v = Brass();
  Voice bass;
  bass.partials = {1.0, 0.5, 0.2};
  bass.decay = 0.3;
  bass.sustain = 0.3;
  bass.release = 0.08;
  const double q = 0.3;  // a beat
  struct {
    double beat, len;
    int note;
  } tune[] = {{0, 0.5, 72}, {0.5, 0.5, 76}, {1, 0.5, 79},   {1.5, 0.5, 84},  {2, 1, 79},
              {3, 1, 84},   {4, 0.5, 81},   {4.5, 0.5, 79}, {5, 0.5, 77},    {5.5, 0.5, 76},
              {6, 0.5, 74}, {6.5, 0.5, 77}, {7, 1, 79},     {8, 0.5, 76},    {8.5, 0.5, 79},
              {9, 0.5, 84}, {9.5, 0.5, 88}, {10, 1.5, 86},  {11.5, 0.5, 83}, {12, 4, 84}};
  for (const auto& n : tune) Note(b, n.beat * q, n.len * q * 0.9, n.note, 0.4, v);
  const int roots[] = {48, 48, 53, 55, 48, 55, 48, 48};
  for (int i = 0; i < 8; ++i) {
    const double at = i * 2 * q;
    const double len = i == 6 ? 4 * q : q * 0.8;
    Note(b, at, len, roots[i] - 12, 0.35, bass);
    if (i < 6) Note(b, at + q, q * 0.8, roots[i] - 5, 0.3, bass);
    Thud(b, at, 150.0, 60.0, 0.06, 0.3);
    Knock(b, noise, at + q, 6000.0, 1.0, 0.03, 0.08);
  }
  // The last chord under the held C.
  for (int n : {60, 64, 67, 76}) Note(b, 12 * q, 4 * q * 0.9, n, 0.2, v);
  Bell(b, 12 * q, 84, 0.2, 0.9);
}

// A failed throw: a short low "nope", two falling notes.
void Nope(Buffer& b, Noise&) {
  Voice v;
  v.partials = SquareSpectrum(15);
  v.attack = 0.006;
  v.decay = 0.2;
  v.sustain = 0.6;
  v.release = 0.015;
  v.glide = -1.0;
  Note(b, 0.0, 0.06, 50, 0.6, v);
  Note(b, 0.07, 0.065, 45, 0.6, v);
  LowPass(b.s, b.rate, 1200.0);
}

// The game is over: a calm closing cadence that rings out on a bell chord.
void Closing(Buffer& b, Noise&) {
  Voice v;
  v.partials = {1.0, 0.4, 0.25, 0.1, 0.05};
  v.attack = 0.03;
  v.decay = 0.6;
  v.sustain = 0.5;
  v.release = 0.25;
  v.vibratoHz = 4.5;
  v.vibratoDepth = 0.06;
  Voice pad = v;
  pad.attack = 0.12;
  pad.partials = {1.0, 0.2, 0.08};
  const double q = 0.42;
  struct {
    double beat, len;
    int note;
  } tune[] = {{0, 1, 79}, {1, 1, 76},   {2, 1, 72},     {3, 1, 74},  {4, 1, 71},
              {5, 1, 67}, {6, 1.5, 74}, {7.5, 0.5, 71}, {8, 3.5, 72}};
  for (const auto& n : tune) Note(b, n.beat * q, n.len * q * 0.95, n.note, 0.4, v);
  struct {
    double beat, len;
    int root;
  } chords[] = {{0, 3, 48}, {3, 3, 43}, {6, 2, 43}, {8, 3.5, 48}};
  for (const auto& c : chords) {
    for (int iv : {0, 4, 7}) Note(b, c.beat * q, c.len * q * 0.95, c.root + 12 + iv, 0.13, pad);
    Note(b, c.beat * q, c.len * q * 0.95, c.root - 12, 0.3, pad);
  }
  Bell(b, 8 * q, 84, 0.22, 0.9);
  Bell(b, 8 * q + 0.09, 79, 0.15, 0.9);
}

struct EffectPlan {
  Effect draw;
  double peakDb;  // the louder, steady sounds sit a little lower
  double fadeOut;
};

std::vector<double> RenderEffect(const Format& f, const EffectPlan& plan) {
  Buffer b(FrameCount(f), f.rate, false);
  Noise noise;
  plan.draw(b, noise);
  std::vector<std::vector<double>> ch{std::move(b.s)};
  Fade(ch[0], f.rate, 0.002, plan.fadeOut);
  Normalise(ch, plan.peakDb);
  return ch[0];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_DIRECTORY\n", argv[0]);
    return 2;
  }
  const std::string dir = argv[1];
  const EffectPlan plans[] = {
      {nullptr, 0, 0},      {Rattle, -1.0, 0.03}, {Tock, -1.0, 0.01},    {Buzz, -6.0, 0.03},
      {Boing, -1.0, 0.05},  {Ping, -4.0, 0.01},   {Fanfare, -1.0, 0.05}, {Chime, -1.0, 0.3},
      {Victory, -1.0, 0.2}, {Nope, -9.0, 0.01},   {Closing, -1.0, 0.4},
  };
  for (int cue = 0; cue < 11; ++cue) {
    const Format& f = kFormats[cue];
    const auto channels =
        cue == 0 ? Music(f) : std::vector<std::vector<double>>{RenderEffect(f, plans[cue])};
    const std::string path = dir + "/" + std::string(CueName(f.cue)) + ".wav";
    if (!WriteWave(path, f, channels)) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
