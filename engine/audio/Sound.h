#pragma once
// The sound as game code asks for it: a clip by name, in the world game code talks to. A world
// without sound output (a plain headless run, most tests) plays nothing, and asking costs next
// to nothing.
#include <string_view>

namespace fl {

class AudioSystem;

class Sound {
 public:
  // Plays `clip` (a name of content/sounds/) at `volume` and `pitch` (1: as recorded).
  static void Play(std::string_view clip, float volume = 1, float pitch = 1);
  // The master switch: off stops what plays and lets nothing start until it is on again.
  static void SetOn(bool on);
  // The current world's audio, or null.
  static AudioSystem* Output();
};

}  // namespace fl
