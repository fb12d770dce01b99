#pragma once
// Thins a group of alternatives out at start-up. Up to level 10 it keeps the children that the
// level's author left active and removes the inactive ones; past level 10 it keeps one child
// at random, active, and removes the rest. It un-mirrors itself first, as ReScaler does.
#include "engine/core/Behaviour.h"

class DeleteUnused : public fl::Behaviour {
  FL_TYPE(DeleteUnused, fl::Behaviour)
 public:
  void Awake() override;

  static void Reflect(fl::TypeBuilder<DeleteUnused>&) {}
};
