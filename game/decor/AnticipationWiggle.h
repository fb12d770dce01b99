#pragma once
// Bursts of rocking that catch the eye: during the half of each 2π-second period in which
// sin t is positive the object rocks about z by up to 10 degrees, and stands still otherwise.
// It runs on game time, so it stops with the game.
#include "engine/core/Behaviour.h"

class AnticipationWiggle : public fl::Behaviour {
  FL_TYPE(AnticipationWiggle, fl::Behaviour)
 public:
  float ampl = 0;  // how far into the burst it is, 0..1

  void Update() override;

  static void Reflect(fl::TypeBuilder<AnticipationWiggle>& t) {
    t.Field("ampl", &AnticipationWiggle::ampl);
  }
};
