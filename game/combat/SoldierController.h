#pragma once
// A soldier of the column. For now it carries the gear levels the upgrades set.
#include "engine/core/World.h"

class SoldierController : public fl::Behaviour {
  FL_TYPE(SoldierController, fl::Behaviour)
 public:
  // An upgrade animation is playing; upgrades wait for it.
  static inline bool inAnim = false;

  int swordLvl = 0;
  int shieldLvl = 0;
  int headLvl = 0;

  // Shows the gear of the current levels; with withAnimation the piece animN (0 sword,
  // 1 shield, 2 helmet) plays its upgrade animation.
  void UpdateGear(bool withAnimation, int animN);

  static void Reflect(fl::TypeBuilder<SoldierController>& t) {
    t.Field("swordLvl", &SoldierController::swordLvl)
        .Field("shieldLvl", &SoldierController::shieldLvl)
        .Field("headLvl", &SoldierController::headLvl);
  }
};
