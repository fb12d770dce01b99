#pragma once
// A player stand-in's finger on the glass: it steers the column by dragging sideways, the way
// the crowd controller reads a drag, and taps. It remembers how far its drags have moved the
// column's side target since the level began, so it can steer to a side position directly.
#include "engine/core/Math.h"

class BotFinger {
 public:
  bool down() const { return down_; }
  // How far the drags so far moved the column's side target, in world units.
  float dragged() const { return dragged_; }

  // Drags towards the side position `x` (held within the steering range), moving the target by
  // at most `maxShift` this frame. A finger that is up goes down in the middle of the screen
  // first, and that frame moves nothing; one that would run off an edge lets go to grip again.
  void SteerTo(float x, float maxShift = 1e9f);
  // Goes down at `at`, lifting first if it is down (a tap, not a drag).
  void Press(fl::Vector2 at);
  void Lift();
  // Between levels: up, and the next level's column starts in the middle.
  void NewLevel();

 private:
  bool down_ = false;
  float dragged_ = 0;
};
