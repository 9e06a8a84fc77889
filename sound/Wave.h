#pragma once

#include <optional>
#include <string_view>

namespace kavrone {

// The parts of a RIFF WAVE PCM file that the sound output needs.
struct WaveData {
  int channels = 0;
  int sampleRate = 0;
  int bitsPerSample = 0;
  std::string_view samples;  // points into the file's bytes
};

// Finds the "fmt " and "data" chunks of an uncompressed PCM file (format
// tag 1, 8 or 16 bits, mono or stereo). Empty when the bytes are not one.
std::optional<WaveData> ParseWave(std::string_view file);

}  // namespace kavrone
