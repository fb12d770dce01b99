#pragma once
// A uniform pulse of the interface element's scale on real time, so it keeps going while the
// game is paused or sped up.
#include "engine/core/Behaviour.h"

class Wiggle : public fl::Behaviour {
  FL_TYPE(Wiggle, fl::Behaviour)
 public:
  float amplitude = 0.1f;
  float time = 0;

  void Update() override;

  static void Reflect(fl::TypeBuilder<Wiggle>& t) {
    t.Field("amplitude", &Wiggle::amplitude).Field("time", &Wiggle::time);
  }
};
