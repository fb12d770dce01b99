#pragma once
// Writes the stream to a WAV file (16-bit stereo at the mixer's rate) as it comes; Close (or
// the destructor) puts the lengths into the header. The same samples give the same bytes.
#include <cstdio>
#include <filesystem>

#include "engine/audio/AudioSink.h"

namespace fl {

class WavFileSink final : public AudioSink {
 public:
  // A file that cannot be opened leaves the sink failed: Close says so.
  explicit WavFileSink(std::filesystem::path path);
  ~WavFileSink() override;

  void Write(const int16_t* samples, size_t frames) override;
  bool Close() override;
  bool ok() const { return ok_; }

 private:
  std::filesystem::path path_;
  std::FILE* file_ = nullptr;
  size_t frames_ = 0;
  bool ok_ = true;
  bool closed_ = false;
};

}  // namespace fl
