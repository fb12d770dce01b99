#include "engine/audio/sdl/SdlAudioSink.h"

#include <SDL.h>

#include "engine/audio/AudioMixer.h"

namespace fl {

namespace {
constexpr size_t kFrameBytes = AudioMixer::kChannels * sizeof(int16_t);
constexpr int kDeviceFrames = 1024;  // about 21 ms a buffer at 48 kHz
}  // namespace

std::unique_ptr<SdlAudioSink> SdlAudioSink::Open(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  SDL_AudioSpec want{};
  want.freq = AudioMixer::kRate;
  want.format = AUDIO_S16SYS;
  want.channels = AudioMixer::kChannels;
  want.samples = kDeviceFrames;
  want.callback = nullptr;  // fed through the queue
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts whatever the card wants from this one format.
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device == 0) {
    error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  auto sink = std::unique_ptr<SdlAudioSink>(new SdlAudioSink());
  sink->device_ = device;
  const char* driver = SDL_GetCurrentAudioDriver();
  sink->driver_ = driver ? driver : "";
  SDL_PauseAudioDevice(device, 0);
  return sink;
}

SdlAudioSink::~SdlAudioSink() {
  Close();
}

void SdlAudioSink::Write(const int16_t* samples, size_t frames) {
  if (!device_ || !on_) return;
  const size_t limit = size_t(kMaxQueuedSeconds * AudioMixer::kRate) * kFrameBytes;
  if (SDL_GetQueuedAudioSize(device_) + frames * kFrameBytes > limit) {
    dropped_ += frames;
    return;
  }
  if (SDL_QueueAudio(device_, samples, uint32_t(frames * kFrameBytes)) == 0) queued_ += frames;
}

void SdlAudioSink::Switched(bool on) {
  on_ = on;
  if (!device_) return;
  if (!on) SDL_ClearQueuedAudio(device_);
  SDL_PauseAudioDevice(device_, on ? 0 : 1);
}

bool SdlAudioSink::Close() {
  if (!device_) return true;
  SDL_CloseAudioDevice(device_);
  device_ = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return true;
}

}  // namespace fl
