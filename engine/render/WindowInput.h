#pragma once
// Turns the window's mouse and touch events into the game's pointer, as a phone would: the
// position in pixels from the bottom-left corner, pressed, moved and released as the events
// arrive at the start of the frame. It only feeds fl::Input: the world's PointerRouter gives the
// press to the interface, as it does for every other source of presses. Only the first finger
// down is followed; mouse events SDL makes up from touches are ignored so a tap is not counted
// twice.
#include <SDL.h>

#include "engine/core/Math.h"

namespace fl {

class WindowInput {
 public:
  // Window size in SDL's window units and the drawable size in pixels (they differ on HiDPI
  // screens); the pixels are the game's screen size.
  void SetSizes(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight);
  // One event; true when it was a pointer event.
  bool Handle(const SDL_Event& event);

 private:
  Vector2 FromWindow(float x, float y) const;
  Vector2 FromTouch(float x, float y) const;

  int windowWidth_ = 1, windowHeight_ = 1, pixelWidth_ = 1, pixelHeight_ = 1;
  bool fingerDown_ = false;
  SDL_FingerID finger_ = 0;
};

}  // namespace fl
