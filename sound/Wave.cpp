/*
 * Walks the chunks of a WAVE file by their sizes, keeping the format until the first data chunk
 * ends the search. The samples come back as a view, so the file's bytes must outlive the result.
 */
#include "Wave.h"

#include <cstdint>

namespace kavrone {

namespace {

// Little-endian, built from the last byte down: bytes 0x22 0x56 give 0x5622, 22050. The caller
// checks the bounds.
std::uint32_t Le(std::string_view bytes, std::size_t at, std::size_t width) {
  std::uint32_t value = 0;
  for (std::size_t i = width; i-- > 0;)
    value = (value << 8) | static_cast<std::uint8_t>(bytes[at + i]);
  return value;
}

}  // namespace

std::optional<WaveData> ParseWave(std::string_view file) {
  if (file.size() < 12 || file.substr(0, 4) != "RIFF" || file.substr(8, 4) != "WAVE") return {};
  WaveData wave;
  bool haveFormat = false;
  std::size_t at = 12;
  // Chunks follow one another, each padded to an even size; a last chunk of
  // odd size may lack its pad byte.
  while (at + 8 <= file.size()) {
    const std::string_view id = file.substr(at, 4);
    const std::size_t size = Le(file, at + 4, 4);
    const std::size_t body = at + 8;
    // The loop condition keeps body within the file, so this subtraction cannot wrap.
    if (size > file.size() - body) return {};
    if (id == "fmt ") {
      if (size < 16 || Le(file, body, 2) != 1) return {};
      wave.channels = static_cast<int>(Le(file, body + 2, 2));
      wave.sampleRate = static_cast<int>(Le(file, body + 4, 4));
      wave.bitsPerSample = static_cast<int>(Le(file, body + 14, 2));
      haveFormat = true;
    } else if (id == "data") {
      if (!haveFormat) return {};
      wave.samples = file.substr(body, size);
      const bool known = (wave.channels == 1 || wave.channels == 2) &&
                         (wave.bitsPerSample == 8 || wave.bitsPerSample == 16) &&
                         wave.sampleRate > 0;
      const std::size_t frame = static_cast<std::size_t>(wave.channels * wave.bitsPerSample / 8);
      // The order matters: zero channels make frame 0, and testing known first avoids a remainder
      // by zero.
      if (!known || size % frame != 0) return {};
      return wave;
    }
    at = body + size + (size & 1);
  }
  return {};
}

}  // namespace kavrone
