#pragma once
// The page's pointer events (a finger, a pen or the mouse: the browser's pointer events cover
// all three) for the game's pointer, as WindowInput does for SDL's. The page hands each event
// over as it happens, in canvas pixels from the bottom-left corner; they wait here and are fed
// to fl::Input in the next frame's input phase, where the frame's press state starts. Only the
// first pointer down is followed, so a second finger neither steers nor taps.
#include <array>
#include <cstddef>

#include "engine/core/Math.h"

namespace fl::web {

class BrowserPointer {
 public:
  enum class Kind { kDown = 0, kMove = 1, kUp = 2, kCancel = 3 };

  // False when the frame's queue is full (the event is dropped; moves are merged first).
  bool Queue(Kind kind, int pointerId, Vector2 at);
  // Feeds every waiting event to fl::Input, in order.
  void Apply();

 private:
  struct Event {
    Kind kind;
    int id;
    Vector2 at;
  };
  static constexpr std::size_t kCapacity = 64;
  std::array<Event, kCapacity> events_{};
  std::size_t count_ = 0;
  bool down_ = false;
  int id_ = 0;
};

}  // namespace fl::web
