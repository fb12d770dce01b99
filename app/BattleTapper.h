#pragma once
// A player stand-in's taps in a battle: the finger goes down on the middle of the screen, stays
// down a few frames, lifts, and goes down again when the pause its player keeps is over.
#include "app/BotFinger.h"
#include "engine/input/Input.h"

class BattleTapper {
 public:
  // Once a frame of a battle. `nextWait()` gives the frames from a tap to the next one; a finger
  // still down from steering lifts before the first.
  template <class NextWait>
  void Act(BotFinger& finger, int holdFrames, NextWait&& nextWait) {
    if (finger.down() && ++heldFrames_ >= holdFrames) finger.Lift();
    if (--framesToTap_ > 0) return;
    finger.Press({fl::Screen::width * 0.5f, fl::Screen::height * 0.4f});
    heldFrames_ = 0;
    framesToTap_ = nextWait();
  }

 private:
  int framesToTap_ = 0;  // until the next tap
  int heldFrames_ = 0;   // how long the finger has been down
};
