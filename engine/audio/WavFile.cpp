#include "engine/audio/WavFile.h"

#include <cstring>

#include "engine/content/ContentError.h"

namespace fl {

namespace {

constexpr uint16_t kPcm = 1;
constexpr uint16_t kExtensible = 0xFFFE;

uint16_t U16(const uint8_t* p) {
  return uint16_t(p[0] | (p[1] << 8));
}
uint32_t U32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
void Put16(uint8_t* p, uint16_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}
void Put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i)
    p[i] = uint8_t(v >> (8 * i));
}
bool Tag(const uint8_t* p, const char* tag) {
  return std::memcmp(p, tag, 4) == 0;
}

class Reader {
 public:
  Reader(std::span<const uint8_t> bytes, const std::string& file) : bytes_(bytes), file_(file) {}

  [[noreturn]] void Fail(const std::string& expected) const {
    throw ContentError(file_, "", expected);
  }

  WavSound Read() {
    if (bytes_.size() < 12 || !Tag(&bytes_[0], "RIFF") || !Tag(&bytes_[8], "WAVE"))
      Fail("a WAV file (RIFF ... WAVE)");
    WavSound sound;
    bool haveFormat = false;
    size_t at = 12;
    while (at + 8 <= bytes_.size()) {
      const uint8_t* chunk = &bytes_[at];
      const size_t size = U32(chunk + 4);
      const size_t body = at + 8;
      if (size > bytes_.size() - body) Fail("chunk sizes within the file (it is cut short)");
      if (Tag(chunk, "fmt ")) {
        Format(&bytes_[body], size, sound);
        haveFormat = true;
      } else if (Tag(chunk, "data")) {
        if (!haveFormat) Fail("a \"fmt \" chunk before the \"data\" chunk");
        Samples(&bytes_[body], size, sound);
        return sound;
      }
      at = body + size + (size & 1);  // chunks are padded to an even length
    }
    Fail(haveFormat ? "a \"data\" chunk" : "a \"fmt \" chunk");
  }

 private:
  void Format(const uint8_t* p, size_t size, WavSound& sound) const {
    if (size < 16) Fail("a \"fmt \" chunk of at least 16 bytes");
    uint16_t format = U16(p);
    const uint16_t channels = U16(p + 2);
    const uint32_t rate = U32(p + 4);
    const uint16_t blockAlign = U16(p + 12);
    const uint16_t bits = U16(p + 14);
    // The extensible header names its format in the first two bytes of its sub-format.
    if (format == kExtensible && size >= 40) format = U16(p + 24);
    if (format != kPcm) Fail("uncompressed PCM (format 1), not format " + std::to_string(format));
    if (bits != 16) Fail("16-bit samples, not " + std::to_string(bits) + "-bit");
    if (channels != 1 && channels != 2)
      Fail("mono or stereo, not " + std::to_string(channels) + " channels");
    if (rate < uint32_t(WavFile::kMinRate) || rate > uint32_t(WavFile::kMaxRate))
      Fail("a rate from " + std::to_string(WavFile::kMinRate) + " to " +
           std::to_string(WavFile::kMaxRate) + " Hz, not " + std::to_string(rate));
    if (blockAlign != channels * 2)
      Fail("frames of " + std::to_string(channels * 2) + " bytes, not " +
           std::to_string(blockAlign));
    sound.channels = channels;
    sound.rate = int(rate);
  }

  void Samples(const uint8_t* p, size_t size, WavSound& sound) const {
    const size_t frameBytes = size_t(sound.channels) * 2;
    if (size % frameBytes != 0) Fail("whole frames in the \"data\" chunk");
    if (size == 0) Fail("at least one frame of sound");
    sound.samples.resize(size / 2);
    for (size_t i = 0; i < sound.samples.size(); ++i)
      sound.samples[i] = int16_t(U16(p + 2 * i));
  }

  std::span<const uint8_t> bytes_;
  const std::string& file_;
};

}  // namespace

WavSound WavFile::Parse(std::span<const uint8_t> bytes, const std::string& file) {
  return Reader(bytes, file).Read();
}

std::array<uint8_t, WavFile::kHeaderBytes> WavFile::Header(int channels, int rate,
                                                           uint32_t dataBytes) {
  std::array<uint8_t, kHeaderBytes> h{};
  std::memcpy(&h[0], "RIFF", 4);
  Put32(&h[4], 36 + dataBytes);
  std::memcpy(&h[8], "WAVEfmt ", 8);
  Put32(&h[16], 16);
  Put16(&h[20], kPcm);
  Put16(&h[22], uint16_t(channels));
  Put32(&h[24], uint32_t(rate));
  Put32(&h[28], uint32_t(rate * channels * 2));
  Put16(&h[32], uint16_t(channels * 2));
  Put16(&h[34], 16);
  std::memcpy(&h[36], "data", 4);
  Put32(&h[40], dataBytes);
  return h;
}

}  // namespace fl
