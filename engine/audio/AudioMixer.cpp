#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace fl {

namespace {
// Up to the knee as it is; above, bent so that it nears full scale but never passes it.
float Limit(float x) {
  const float a = std::abs(x);
  if (a <= AudioMixer::kKnee) return x;
  constexpr float kRoom = 1 - AudioMixer::kKnee;
  const float bent = AudioMixer::kKnee + kRoom * std::tanh((a - AudioMixer::kKnee) / kRoom);
  return x < 0 ? -bent : bent;
}
}  // namespace

AudioMixer::AudioMixer(int voices) : voices_(size_t(std::max(voices, 1))) {}

bool AudioMixer::Play(const AudioClip& clip, float volume, float pitch) {
  if (!master_ || clip.frames() == 0 || clip.rate() != kRate || !(pitch > 0)) return false;
  // A free voice if there is one, else the one that has played longest.
  Voice* chosen = &voices_[0];
  for (Voice& v : voices_) {
    if (!v.clip) {
      chosen = &v;
      break;
    }
    if (v.started < chosen->started) chosen = &v;
  }
  *chosen = Voice{&clip, 0, double(pitch), volume, ++starts_};
  return true;
}

void AudioMixer::SetMaster(bool on) {
  master_ = on;
  if (on) return;
  for (Voice& v : voices_)
    v.clip = nullptr;
}

int AudioMixer::playing() const {
  return int(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.clip; }));
}

void AudioMixer::Mix(int16_t* out, size_t frames) {
  while (frames > 0) {
    const size_t n = std::min(frames, kBlock);
    MixBlock(out, n);
    out += n * kChannels;
    frames -= n;
  }
}

void AudioMixer::MixBlock(int16_t* out, size_t frames) {
  std::fill_n(block_, frames * kChannels, 0.0f);
  for (Voice& v : voices_)
    if (v.clip) AddVoice(v, frames);
  for (size_t i = 0; i < frames * kChannels; ++i)
    out[i] = int16_t(std::lrint(Limit(block_[i]) * 32767.0f));
}

void AudioMixer::AddVoice(Voice& v, size_t frames) {
  const float* data = v.clip->data();
  const size_t length = v.clip->frames();
  const bool stereo = v.clip->channels() == 2;
  const size_t last = length - 1;
  for (size_t i = 0; i < frames; ++i) {
    if (v.position >= double(length)) {
      v.clip = nullptr;  // played out
      return;
    }
    const size_t a = size_t(v.position);
    const size_t b = std::min(a + 1, last);
    const float f = float(v.position - double(a));
    float left, right;
    if (stereo) {
      left = data[2 * a] + (data[2 * b] - data[2 * a]) * f;
      right = data[2 * a + 1] + (data[2 * b + 1] - data[2 * a + 1]) * f;
    } else {
      left = right = data[a] + (data[b] - data[a]) * f;
    }
    block_[2 * i] += left * v.volume;
    block_[2 * i + 1] += right * v.volume;
    v.position += v.step;
  }
  if (v.position >= double(length)) v.clip = nullptr;
}

}  // namespace fl
