#pragma once
// The stream to the sound card: SDL's audio subsystem opened on the default device at the
// mixer's rate and format, fed by queueing each frame's share. The queue is kept short (about
// kMaxQueuedSeconds): a frame whose share would lengthen it beyond that is dropped, so the
// sound never lags behind the picture, and a late frame only leaves a moment of silence. While
// the game's sound is off the device rests.
//
// SDL_AUDIODRIVER chooses the driver as usual ("disk" writes what plays to SDL_DISKAUDIOFILE).
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioSink.h"

namespace fl {

class SdlAudioSink final : public AudioSink {
 public:
  static constexpr double kMaxQueuedSeconds = 0.12;

  // Null, with the reason in `error`, when no device opens.
  static std::unique_ptr<SdlAudioSink> Open(std::string& error);
  ~SdlAudioSink() override;

  void Write(const int16_t* samples, size_t frames) override;
  void Switched(bool on) override;
  bool Close() override;

  // The driver SDL chose ("pulseaudio", "alsa", "disk"...).
  const std::string& driver() const { return driver_; }
  size_t framesQueued() const { return queued_; }
  size_t framesDropped() const { return dropped_; }

 private:
  SdlAudioSink() = default;

  uint32_t device_ = 0;
  std::string driver_;
  size_t queued_ = 0;
  size_t dropped_ = 0;
  bool on_ = true;
};

}  // namespace fl
