#pragma once
// A pointing arrow that bobs up and down by `amplitude` reference pixels, on real time so it
// keeps bobbing while the game is paused. It moves its rectangle's anchored position, which
// for an arrow anchored at its parent's centre is its local position.
#include "engine/core/Behaviour.h"

class ArrowWiggle : public fl::Behaviour {
  FL_TYPE(ArrowWiggle, fl::Behaviour)
 public:
  float amplitude = 60;
  float time = 0;

  void Update() override;

  static void Reflect(fl::TypeBuilder<ArrowWiggle>& t) {
    t.Field("amplitude", &ArrowWiggle::amplitude).Field("time", &ArrowWiggle::time);
  }
};
