#pragma once
// Sound for tests: sine tones, and what a stretch of sound holds (its loudness, the frequency
// that dominates it), measured the plain way so the measure itself is easy to trust.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <vector>

namespace fltest {

// `frames` frames of a sine of `hz` at `rate`, amplitude `amplitude` of full scale, on every
// one of `channels` channels.
inline std::vector<int16_t> Sine(double hz, int rate, size_t frames, int channels = 1,
                                 double amplitude = 0.5) {
  std::vector<int16_t> out(frames * size_t(channels));
  for (size_t i = 0; i < frames; ++i) {
    const double v = amplitude * std::sin(2 * std::numbers::pi * hz * double(i) / rate);
    for (int c = 0; c < channels; ++c)
      out[i * size_t(channels) + size_t(c)] = int16_t(std::lround(v * 32767));
  }
  return out;
}

// Root mean square of channel `channel` over frames [from, to), as a fraction of full scale.
inline double Rms(const std::vector<int16_t>& s, int channels, size_t from, size_t to,
                  int channel = 0) {
  to = std::min(to, s.size() / size_t(channels));
  if (to <= from) return 0;
  double sum = 0;
  for (size_t i = from; i < to; ++i) {
    const double v = s[i * size_t(channels) + size_t(channel)] / 32768.0;
    sum += v * v;
  }
  return std::sqrt(sum / double(to - from));
}

// Energy of frames [from, to) of channel `channel` at `hz` (a single bin of a Fourier
// transform, by Goertzel's recurrence), under a Hann window.
inline double PowerAt(const std::vector<int16_t>& s, int channels, int rate, size_t from, size_t to,
                      double hz, int channel = 0) {
  const size_t n = to - from;
  const double w = 2 * std::numbers::pi * hz / rate;
  const double k = 2 * std::cos(w);
  double a = 0, b = 0;
  for (size_t i = 0; i < n; ++i) {
    const double hann = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * double(i) / double(n - 1));
    const double x = hann * s[(from + i) * size_t(channels) + size_t(channel)] / 32768.0;
    const double c = x + k * a - b;
    b = a;
    a = c;
  }
  return a * a + b * b - k * a * b;
}

// The frequency from `lo` to `hi` Hz with the most energy in frames [from, to), to 1 Hz.
inline double DominantHz(const std::vector<int16_t>& s, int channels, int rate, size_t from,
                         size_t to, double lo, double hi, int channel = 0) {
  double best = lo, bestPower = -1;
  for (double hz = lo; hz <= hi; hz += 1) {
    const double p = PowerAt(s, channels, rate, from, to, hz, channel);
    if (p > bestPower) {
      bestPower = p;
      best = hz;
    }
  }
  return best;
}

}  // namespace fltest
