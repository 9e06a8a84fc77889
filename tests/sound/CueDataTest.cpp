// The built-in sounds as the game carries them: format, size, edges, seam.
#include <gtest/gtest.h>

#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <string>

#include "Cues.h"
#include "Wave.h"
#include "WaveOutput.h"

namespace kavrone {
namespace {

// One row of expectations per cue. `cue` is the index into kCueNames and the number passed to
// CueSamples, `name` only labels the test, and `dataBytes` counts bytes rather than samples or
// frames.
struct CueFormat {
  int cue;
  const char* name;
  int channels;
  int rate;
  int bits;
  qint64 fileBytes;
  std::size_t dataBytes;
};

void PrintTo(const CueFormat& f, std::ostream* os) { *os << f.name; }

class CueFormatTest : public ::testing::TestWithParam<CueFormat> {};

TEST_P(CueFormatTest, ResourceHasTheCuesFormat) {
  const CueFormat& f = GetParam();
  // The path comes from kCueNames, not from the row's own name, so the order of that table is
  // checked here too.
  QFile file(QStringLiteral(":/sounds/%1.wav").arg(QLatin1String(kCueNames[static_cast<std::size_t>(f.cue)])));
  // Must stop the test on failure: the reads at offsets 4 and 20 below need a loaded file.
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  EXPECT_EQ(bytes.size(), f.fileBytes);
  // The RIFF size field counts everything after itself.
  const auto riffSize = static_cast<qint64>(qFromLittleEndian<quint32>(bytes.constData() + 4));
  EXPECT_EQ(riffSize, f.fileBytes - 8);
  // Offset 20 is 12 bytes of RIFF header plus 8 of chunk header, so this also expects the format
  // chunk to come first, which ParseWave does not require.
  EXPECT_EQ(qFromLittleEndian<quint16>(bytes.constData() + 20), 1) << "PCM format tag";

  const auto wave =
      ParseWave(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  ASSERT_TRUE(wave);
  EXPECT_EQ(wave->channels, f.channels);
  EXPECT_EQ(wave->sampleRate, f.rate);
  EXPECT_EQ(wave->bitsPerSample, f.bits);
  EXPECT_EQ(wave->samples.size(), f.dataBytes);
}

TEST_P(CueFormatTest, LoudButNeverClippedAndSilentAtItsEdges) {
  const CueFormat& f = GetParam();
  for (int channel = 0; channel < f.channels; ++channel) {
    const auto s = testing::CueSamples(f.cue, channel);
    float peak = 0;
    for (float x : s) peak = std::max(peak, std::fabs(x));
    // The limits are peaks of about 0.94 and 0.32 of full scale. An all-zero channel gives minus
    // infinity and fails the lower one.
    const double peakDb = 20.0 * std::log10(peak);
    EXPECT_LT(peakDb, -0.5) << "channel " << channel;
    EXPECT_GT(peakDb, -10.0) << "channel " << channel;
    if (f.cue != 0) {  // effects fade in and out; the music loops instead
      // One quantisation step at the cue's own bit depth, so an edge sample may be off zero by a
      // single step at most.
      const float lsb = f.bits == 8 ? 1.0f / 128 : 1.0f / 32768;
      EXPECT_LE(std::fabs(s.front()), lsb);
      EXPECT_LE(std::fabs(s.back()), lsb);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(AllCues, CueFormatTest,
                         ::testing::Values(CueFormat{0, "Music", 2, 22050, 16, 5303852, 5303808},
                                           CueFormat{1, "DieRolls", 1, 22050, 16, 25386, 25342},
                                           CueFormat{2, "PlainMove", 1, 22050, 8, 2893, 2849},
                                           CueFormat{3, "Refused", 1, 22050, 16, 24530, 24486},
                                           CueFormat{4, "Capture", 1, 11025, 8, 11046, 11000},
                                           CueFormat{5, "Six", 1, 22050, 8, 2893, 2849},
                                           CueFormat{6, "Entry", 1, 11025, 8, 28684, 28640},
                                           CueFormat{7, "HomeColumn", 1, 11025, 8, 28716, 28672},
                                           CueFormat{8, "Winner", 1, 11025, 8, 57381, 57337},
                                           CueFormat{9, "FailedThrow", 1, 11025, 8, 1758, 1714},
                                           CueFormat{10, "GameOver", 1, 11025, 8, 57375, 57331}),
                         [](const auto& param) { return std::string(param.param.name); });

// Both cues have the same format and the same 2849 data bytes, so the format rows would still pass
// if one file were a copy of the other.
TEST(CueData, SixAndPlainMoveAreDifferentSounds) {
  EXPECT_NE(testing::CueSamples(2), testing::CueSamples(5));
}

// The last sample of the music leads into the first like any two
// neighbouring samples inside the tune.
TEST(CueData, MusicLoopsWithoutAJump) {
  for (int channel = 0; channel < 2; ++channel) {
    const auto s = testing::CueSamples(0, channel);
    std::vector<float> steps;
    for (std::size_t i = 1; i < s.size(); ++i) steps.push_back(std::fabs(s[i] - s[i - 1]));
    // Only the element at the 99 % position has to land in its sorted place, which is cheaper than
    // sorting over a million steps. `steps` is a separate vector, so `s` keeps its playing order
    // for the seam checks.
    std::nth_element(steps.begin(), steps.begin() + static_cast<long>(steps.size() * 99 / 100),
                     steps.end());
    const float typical = steps[steps.size() * 99 / 100];
    EXPECT_LE(std::fabs(s.front() - s.back()), typical) << "channel " << channel;
    // Also no gap: the tune is sounding across the seam.
    EXPECT_GT(
        std::fabs(s.front()) + std::fabs(s.back()) + std::fabs(s[1]) + std::fabs(s[s.size() - 2]),
        0.0f);
  }
}

// Hand-made files: the reader finds its chunks wherever they are.
struct Handmade {
  const char* what;
  std::string bytes;
  bool valid;
  std::size_t dataBytes;
};

// Low byte first, as RIFF stores numbers: 11025 is 0x2B11 and becomes 11 2B. `v` must fit in 16
// bits.
std::string U16(unsigned v) { return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; }
std::string U32(std::uint32_t v) { return U16(v & 0xFFFF) + U16(v >> 16); }
// The fields fill 16 bytes; a larger `size` appends zeros and a smaller one would cut fields off.
// For 2 channels of 16 bits the frame is 4 bytes and the byte rate 44100.
std::string Fmt(unsigned tag, unsigned channels, unsigned bits, std::uint32_t size = 16) {
  std::string body = U16(tag) + U16(channels) + U32(11025) + U32(11025 * channels * bits / 8) +
                     U16(channels * bits / 8) + U16(bits);
  body.resize(size, '\0');
  return "fmt " + U32(size) + body;
}
// The size field covers "WAVE" and the chunks but not the first 8 bytes.
std::string Riff(const std::string& chunks) {
  return "RIFF" + U32(static_cast<std::uint32_t>(4 + chunks.size())) + "WAVE" + chunks;
}
// Adds no pad byte after an odd `n`, which oddDataWithoutPad relies on.
std::string Data(std::size_t n) {
  return "data" + U32(static_cast<std::uint32_t>(n)) + std::string(n, '\x80');
}

void PrintTo(const Handmade& h, std::ostream* os) { *os << h.what; }

class ParseWaveTest : public ::testing::TestWithParam<Handmade> {};

TEST_P(ParseWaveTest, FindsTheSamplesOrRefuses) {
  const auto wave = ParseWave(GetParam().bytes);
  ASSERT_EQ(wave.has_value(), GetParam().valid);
  if (wave) {
    EXPECT_EQ(wave->samples.size(), GetParam().dataBytes);
  }
}

// The cut file keeps 50 of 54 bytes: 44 of headers, then 6 of the 10 data bytes announced. In
// halfAFrame, 6 bytes make one and a half 4-byte frames. notPcm holds two whole frames, leaving
// its format tag as the reason for refusal. The LIST chunk has 3 bytes, so a zero pads it to an
// even length.
INSTANTIATE_TEST_SUITE_P(
    Files, ParseWaveTest,
    ::testing::Values(
        Handmade{"plain", Riff(Fmt(1, 1, 8) + Data(10)), true, 10},
        Handmade{"longFormatBlock", Riff(Fmt(1, 1, 8, 18) + Data(10)), true, 10},
        Handmade{"oddDataWithoutPad", Riff(Fmt(1, 1, 8) + Data(7)), true, 7},
        Handmade{"otherChunkFirst",
                 Riff("LIST" + U32(3) + "abc" + std::string(1, '\0') + Fmt(1, 2, 16) + Data(8)),
                 true, 8},
        Handmade{"notPcm", Riff(Fmt(3, 1, 32) + Data(8)), false, 0},
        Handmade{"dataBeforeFormat", Riff(Data(4) + Fmt(1, 1, 8)), false, 0},
        Handmade{"dataPastTheEnd", Riff(Fmt(1, 1, 8) + Data(10)).substr(0, 50), false, 0},
        Handmade{"halfAFrame", Riff(Fmt(1, 2, 16) + Data(6)), false, 0},
        Handmade{"notRiff", "RIFX" + Riff(Fmt(1, 1, 8) + Data(4)).substr(4), false, 0}),
    [](const auto& param) { return std::string(param.param.what); });

}  // namespace
}  // namespace kavrone
