#pragma once
// The stream to the page's WebAudio: every frame's share handed to the page's script, which
// schedules it after what it already holds (engine/web/site/audio.js). The browser lets a page
// sound only after a touch, so the script starts its AudioContext on the first one, and only
// while the game's sound is on.
#include "engine/audio/AudioSink.h"

namespace fl::web {

class BrowserAudioSink final : public AudioSink {
 public:
  void Write(const int16_t* samples, size_t frames) override;
  void Switched(bool on) override;
};

}  // namespace fl::web
