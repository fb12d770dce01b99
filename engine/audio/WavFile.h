#pragma once
// The WAV files of the game's sounds, and of `frostline run --audio-out`: RIFF, a "fmt " chunk
// of uncompressed 16-bit PCM (format 1, or the extensible format naming PCM), one or two
// channels at any rate from 1000 to 384000 Hz, and a "data" chunk. Other chunks are skipped.
// Anything else (another sample size, a compressed format, a chunk running past the end of the
// file) is refused with a ContentError naming the file and what was expected.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace fl {

struct WavSound {
  int channels = 1;
  int rate = 0;                  // frames per second
  std::vector<int16_t> samples;  // interleaved, channels per frame
  size_t frames() const { return samples.size() / size_t(channels); }
};

class WavFile {
 public:
  static constexpr int kMinRate = 1000;
  static constexpr int kMaxRate = 384000;
  static constexpr size_t kHeaderBytes = 44;

  // The sound in `bytes`; `file` names it in errors (a path inside the content folder).
  static WavSound Parse(std::span<const uint8_t> bytes, const std::string& file);
  // The header of a file of 16-bit PCM whose data chunk holds `dataBytes` bytes.
  static std::array<uint8_t, kHeaderBytes> Header(int channels, int rate, uint32_t dataBytes);
};

}  // namespace fl
