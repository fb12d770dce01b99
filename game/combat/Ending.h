#pragma once
// Starts the final battle: the first soldier to reach the ending zone calls ActivateEnding,
// which wakes the boss or, in a level without one, every enemy, and asks for the tap prompt.
// `isActive` tells the rest of the game that the battle has begun in this scene.
//
// The battle never ends the level: the column's level-end check declares the victory once the
// column has delivered everything, however the fight stands, and the level's flow reads
// `isActive` to move the difficulty.
#include "engine/core/Behaviour.h"

class Ending : public fl::Behaviour {
  FL_TYPE(Ending, fl::Behaviour)
 public:
  // The final battle has begun in this scene.
  static inline bool isActive = false;

  void Awake() override { isActive = false; }

  static void ActivateEnding(fl::World& world);
};
