#pragma once
// Keeps a piece the right way round inside a mirrored chunk (a sign, a label): when an ancestor
// mirrors it, it mirrors itself back at start-up.
#include "engine/core/Behaviour.h"

class ReScaler : public fl::Behaviour {
  FL_TYPE(ReScaler, fl::Behaviour)
 public:
  void Awake() override { Unmirror(transform()); }

  // Negates the local x scale when the world x scale is negative.
  static void Unmirror(fl::Transform& t);

  static void Reflect(fl::TypeBuilder<ReScaler>&) {}
};
