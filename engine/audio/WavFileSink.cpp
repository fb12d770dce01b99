#include "engine/audio/WavFileSink.h"

#include <bit>
#include <limits>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/WavFile.h"

namespace fl {

namespace {
constexpr size_t kFrameBytes = AudioMixer::kChannels * sizeof(int16_t);
// A WAV file counts its bytes in 32 bits.
constexpr size_t kMaxFrames =
    (std::numeric_limits<uint32_t>::max() - WavFile::kHeaderBytes) / kFrameBytes;
}  // namespace

WavFileSink::WavFileSink(std::filesystem::path path) : path_(std::move(path)) {
  file_ = std::fopen(path_.c_str(), "wb");
  const auto header = WavFile::Header(AudioMixer::kChannels, AudioMixer::kRate, 0);
  ok_ = file_ && std::fwrite(header.data(), 1, header.size(), file_) == header.size();
}

WavFileSink::~WavFileSink() {
  Close();
}

void WavFileSink::Write(const int16_t* samples, size_t frames) {
  if (!ok_ || !file_) return;
  static_assert(std::endian::native == std::endian::little, "WAV samples are little-endian");
  if (frames > kMaxFrames - frames_) {
    ok_ = false;  // longer than a WAV file can say
    return;
  }
  ok_ = std::fwrite(samples, kFrameBytes, frames, file_) == frames;
  frames_ += frames;
}

bool WavFileSink::Close() {
  if (closed_) return ok_;
  closed_ = true;
  if (!file_) return ok_ = false;
  const auto header =
      WavFile::Header(AudioMixer::kChannels, AudioMixer::kRate, uint32_t(frames_ * kFrameBytes));
  if (ok_)
    ok_ = std::fseek(file_, 0, SEEK_SET) == 0 &&
          std::fwrite(header.data(), 1, header.size(), file_) == header.size();
  ok_ = std::fclose(file_) == 0 && ok_;
  file_ = nullptr;
  return ok_;
}

}  // namespace fl
