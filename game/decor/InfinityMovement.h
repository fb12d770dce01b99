#pragma once
// A figure eight centred at (20, −55) reference pixels, traced on game time (it stands still
// while the game is paused): with t = 1.5 · time and k = 2 / (3 − cos 2t) · 230 · 1.33, the
// rectangle sits at (20 + k cos t, k sin 2t / 2 − 55).
#include "engine/core/Behaviour.h"

class InfinityMovement : public fl::Behaviour {
  FL_TYPE(InfinityMovement, fl::Behaviour)
 public:
  void Update() override;

  static void Reflect(fl::TypeBuilder<InfinityMovement>&) {}
};
