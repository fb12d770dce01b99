#pragma once
// Where the mixed sound goes: a WAV file (headless runs), the sound card (the window), the
// page's WebAudio (the browser). The audio system hands over every frame's share of the stream,
// silence included, as interleaved stereo 16-bit samples at AudioMixer::kRate.
#include <cstddef>
#include <cstdint>

namespace fl {

class AudioSink {
 public:
  virtual ~AudioSink() = default;
  virtual void Write(const int16_t* samples, size_t frames) = 0;
  // The game's sound was switched on or off (a device may rest meanwhile; Write goes on).
  virtual void Switched(bool /*on*/) {}
  // Everything written has been delivered; false when some of it could not be.
  virtual bool Close() { return true; }
};

}  // namespace fl
