#pragma once
// The drag hint's finger sweeping from side to side: x = 25 − a·cos(2r) with r the real time
// since start, so with a = 275 it swings between −250 and 300 reference pixels every π seconds,
// paused game or not. Only x of its rectangle's anchored position changes.
#include "engine/core/Behaviour.h"

class FingerMover : public fl::Behaviour {
  FL_TYPE(FingerMover, fl::Behaviour)
 public:
  float a = 275;

  void Update() override;

  static void Reflect(fl::TypeBuilder<FingerMover>& t) { t.Field("a", &FingerMover::a); }
};
