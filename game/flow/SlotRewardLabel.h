#pragma once
// The label over a finish slot: what a unit earns there. Slots are taken in the order units
// arrive, the nearest the end line first, and the n-th arrival earns the n-th entry of the
// units' reward table, so the label counts the slots before its own and reads the table from
// the unit the column is made of. It writes "+N $" once, at the start.
#include "engine/core/Behaviour.h"

class SlotRewardLabel : public fl::Behaviour {
  FL_TYPE(SlotRewardLabel, fl::Behaviour)
 public:
  void Start() override;

  static void Reflect(fl::TypeBuilder<SlotRewardLabel>&) {}
};
