#include "engine/audio/Sound.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"

namespace fl {

AudioSystem* Sound::Output() {
  return World::HasCurrent() ? World::Current().GetSystem<AudioSystem>() : nullptr;
}

void Sound::Play(std::string_view clip, float volume, float pitch) {
  if (AudioSystem* audio = Output()) audio->Play(clip, volume, pitch);
}

void Sound::SetOn(bool on) {
  if (AudioSystem* audio = Output()) audio->SetMaster(on);
}

}  // namespace fl
