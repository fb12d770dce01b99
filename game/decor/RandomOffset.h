#pragma once
// Starts the animation cycles of its object at a random point (the animator's float parameter
// "offset"), so a row of identical figures does not move in step.
#include "engine/core/Behaviour.h"

class RandomOffset : public fl::Behaviour {
  FL_TYPE(RandomOffset, fl::Behaviour)
 public:
  void Awake() override;

  static void Reflect(fl::TypeBuilder<RandomOffset>&) {}
};
