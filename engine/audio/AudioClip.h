#pragma once
// A sound ready to be mixed: its samples as floats in [-1, 1], interleaved, at the mixer's rate
// (a clip recorded at another rate is converted once, when it is loaded, so a voice only
// resamples for its pitch).
#include <cstddef>
#include <vector>

#include "engine/audio/WavFile.h"

namespace fl {

class AudioClip {
 public:
  AudioClip() = default;
  AudioClip(std::vector<float> samples, int channels, int rate);
  // `sound` at `rate`, each new frame read between the two nearest old ones.
  static AudioClip Convert(const WavSound& sound, int rate);
  // The frames Convert gives `sound` at `rate`: as long in seconds, to the nearest frame.
  static size_t FramesAt(const WavSound& sound, int rate);

  int channels() const { return channels_; }
  int rate() const { return rate_; }
  size_t frames() const { return frames_; }
  const float* data() const { return samples_.data(); }

 private:
  std::vector<float> samples_;
  int channels_ = 1;
  int rate_ = 0;
  size_t frames_ = 0;
};

}  // namespace fl
