#pragma once
// The tap prompt's blink: its first two children take turns, π/20 s each, on real time so the
// prompt blinks at the same pace however fast the battle runs. Exactly one of them shows after
// every frame.
#include "engine/core/Behaviour.h"

class TapTap : public fl::Behaviour {
  FL_TYPE(TapTap, fl::Behaviour)
 public:
  float amplitude = 0.1f;  // kept for content; the blink has no size
  float time = 0;

  void Update() override;

  static void Reflect(fl::TypeBuilder<TapTap>& t) {
    t.Field("amplitude", &TapTap::amplitude).Field("time", &TapTap::time);
  }
};
