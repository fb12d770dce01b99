#pragma once
// Starts the final battle when the first soldier reaches the ending zone.
#include "engine/core/World.h"

class Ending : public fl::Behaviour {
  FL_TYPE(Ending, fl::Behaviour)
 public:
  // The final battle has begun in this scene.
  static inline bool isActive = false;

  void Awake() override { isActive = false; }
  void ActivateEnding();
};
