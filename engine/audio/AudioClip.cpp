#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

namespace fl {

AudioClip::AudioClip(std::vector<float> samples, int channels, int rate)
    : samples_(std::move(samples)),
      channels_(channels),
      rate_(rate),
      frames_(channels > 0 ? samples_.size() / size_t(channels) : 0) {}

size_t AudioClip::FramesAt(const WavSound& sound, int rate) {
  const size_t from = sound.frames();
  if (from == 0 || rate <= 0) return 0;
  return std::max<size_t>(1,
                          size_t(std::llround(double(from) * double(rate) / double(sound.rate))));
}

AudioClip AudioClip::Convert(const WavSound& sound, int rate) {
  const int channels = sound.channels;
  const size_t from = sound.frames();
  constexpr float kScale = 1.0f / 32768.0f;
  const size_t to = FramesAt(sound, rate);
  if (to == 0) return AudioClip({}, channels, rate);
  std::vector<float> out(to * size_t(channels));
  const double step = double(sound.rate) / double(rate);
  for (size_t i = 0; i < to; ++i) {
    const double at = double(i) * step;
    const size_t a = std::min(size_t(at), from - 1);
    const size_t b = std::min(a + 1, from - 1);
    const float f = float(at - double(a));
    for (int c = 0; c < channels; ++c) {
      const float x = sound.samples[a * size_t(channels) + size_t(c)] * kScale;
      const float y = sound.samples[b * size_t(channels) + size_t(c)] * kScale;
      out[i * size_t(channels) + size_t(c)] = x + (y - x) * f;
    }
  }
  return AudioClip(std::move(out), channels, rate);
}

}  // namespace fl
