#pragma once
// Mixes what plays into one stereo stream: a fixed number of voices, each playing one clip at a
// volume and a pitch (the clip read faster or slower, between its samples), and a master switch.
// When every voice is busy, a new sound takes the voice that started longest ago. Where many
// sound at once, the sum is bent smoothly towards full scale above kKnee rather than clipped.
// Switched off,
// the mixer stops every voice, starts none and gives silence, so a sound switched back on never
// resumes half-way through.
//
// The clips are the caller's and must outlive the voices playing them. Mixing allocates nothing.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace fl {

class AudioMixer {
 public:
  static constexpr int kRate = 48000;  // frames per second of the stream
  static constexpr int kChannels = 2;  // interleaved left, right
  static constexpr int kVoices = 32;
  static constexpr float kKnee = 0.6f;  // levels up to this pass unchanged

  explicit AudioMixer(int voices = kVoices);

  // Starts `clip`; false when the master is off, or the clip is empty or of another rate.
  // A pitch of 2 plays it an octave up in half the time.
  bool Play(const AudioClip& clip, float volume, float pitch);
  void SetMaster(bool on);
  bool master() const { return master_; }
  // The next `frames` frames of the stream into `out` (frames × kChannels samples), the
  // voices moved on by as much.
  void Mix(int16_t* out, size_t frames);

  int voiceCount() const { return int(voices_.size()); }
  int playing() const;
  // The clip voice `i` plays, or null.
  const AudioClip* voiceClip(int i) const { return voices_[size_t(i)].clip; }

 private:
  struct Voice {
    const AudioClip* clip = nullptr;
    double position = 0;  // in frames of the clip
    double step = 1;      // frames of the clip per frame of the stream
    float volume = 1;
    uint64_t started = 0;  // order of starting, for stealing the oldest
  };
  static constexpr size_t kBlock = 256;  // frames mixed at a time in floats

  void MixBlock(int16_t* out, size_t frames);
  void AddVoice(Voice& v, size_t frames);

  std::vector<Voice> voices_;
  float block_[kBlock * kChannels] = {};
  uint64_t starts_ = 0;
  bool master_ = true;
};

}  // namespace fl
