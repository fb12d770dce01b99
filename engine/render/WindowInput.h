#pragma once
// Turns the window's mouse and touch events into the game's pointer, as a phone would: the
// position in pixels from the bottom-left corner, pressed, moved and released as the events
// arrive at the start of the frame. A press also goes to the interface: when it lands on a
// button or toggle that can be pressed, that control acts. The press still reaches the game,
// as a finger on a phone does, so "hold and drag to play" starts the level and steers in one
// gesture. Only the first finger down is followed; mouse events SDL makes up from touches are
// ignored so a tap is not counted twice.
#include <SDL.h>

#include "engine/ui/UiRaycaster.h"

namespace fl {

class World;

class WindowInput {
 public:
  explicit WindowInput(const World& world) : world_(world) {}

  // Window size in SDL's window units and the drawable size in pixels (they differ on HiDPI
  // screens); the pixels are the game's screen size.
  void SetSizes(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight);
  // One event; true when it was a pointer event.
  bool Handle(const SDL_Event& event);
  int pressesTaken() const { return pressesTaken_; }  // presses a control acted on

 private:
  Vector2 FromWindow(float x, float y) const;
  Vector2 FromTouch(float x, float y) const;
  void Down(Vector2 at);

  const World& world_;
  UiRaycaster raycaster_;
  int windowWidth_ = 1, windowHeight_ = 1, pixelWidth_ = 1, pixelHeight_ = 1;
  bool fingerDown_ = false;
  SDL_FingerID finger_ = 0;
  int pressesTaken_ = 0;
};

}  // namespace fl
