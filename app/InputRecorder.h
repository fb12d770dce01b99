#pragma once
// `--record FILE`: writes down a run's input as an input track that plays the same run again,
// frame for frame. It watches the pointer as the game reads it — after every source of the
// frame's input (an input track, the bot, the window) has fed it — and notes the presses,
// moves and releases that give the same pointer on replay, the controls pressed by name, the
// screen size when the window is resized, and the window being minimised and restored. With
// the run's seed and length in the track, and the same data folder to start from, a replay
// gives the same levels, store and outbox.
//
// Controls pressed by name (the bot, input tracks) go through Click so that a recording hears
// of them; a press on the glass needs nothing: replayed, the pointer reaches the same control
// through the pointer router.
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "app/InputScript.h"
#include "engine/core/FramePhases.h"
#include "engine/core/WorldSystem.h"

namespace fl {
class World;
}

class InputRecorder final : public fl::WorldSystem {
 public:
  // The pointer as the game reads it in one frame.
  struct PointerState {
    bool down = false, held = false, up = false;
    fl::Vector2 position{0, 0};
    fl::Vector2 pressPosition{0, 0};  // where this frame's press went down
  };

  // Starts recording from the engine's current screen size; `seed` is the run's.
  InputRecorder(fl::World& world, uint32_t seed);

  // Presses a control by the name of its object, as a tap on it would; a recording in `world`
  // notes it. False when there is no such control or it cannot be pressed now.
  static bool Click(fl::World& world, std::string_view control);
  // The application paused or resumed (the window minimised or restored).
  static void Pause(fl::World& world, bool paused);

  // The events that take the pointer from `before` (the end of the previous frame) to `after`.
  static std::vector<InputScript::Event> PointerChange(const PointerState& before,
                                                       const PointerState& after, int frame);

  // Writes the track of a run that lasted `frames` frames; false when it cannot be written.
  bool Save(const std::filesystem::path& file, int frames);

 private:
  void Watch();

  InputScript track_;
  PointerState last_;
  int width_, height_;
  fl::PhaseHook hook_;
};
